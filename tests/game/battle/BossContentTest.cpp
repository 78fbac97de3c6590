// The bosses of both levels as content: a look of their own, larger than every
// monster's and unlike each other's, and abilities that build into working ones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "game/battle/boss/BulletHellBossAbility.hpp"
#include "game/battle/boss/ChargeBossAbility.hpp"
#include "game/battle/boss/GrenadeBossAbility.hpp"
#include "game/battle/boss/ShotgunBossAbility.hpp"
#include "game/battle/boss/WalkBossAbility.hpp"
#include "game/battle/monsters/BossMonster.hpp"
#include "game/battle/projectiles/Projectile.hpp"
#include "game/battle/throwables/Throwable.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "support/EngineTest.hpp"

using namespace Nocthar;

namespace {
// Size and average colour of one sprite frame, enough to compare bosses and monsters without fixed
// reference images.
struct Look {
    float width = 0, height = 0;  // world units
    float r = 0, g = 0, b = 0;  // mean colour of the opaque pixels
    int opaque = 0;
};

// Sums the colour channels of the solid pixels inside the sprite's rectangle, then divides by
// their count. The sprite must have a texture, since it is dereferenced at once.
Look LookOf(const engine::Sprite& s) {
    const engine::Texture& t = *s.GetTexture();
    // Pixels over pixels per unit gives world units, so sprites of different resolution compare by
    // the size they have in the game.
    Look look{static_cast<float>(s.Rect().width) / s.PixelsPerUnit(), static_cast<float>(s.Rect().height) / s.PixelsPerUnit()};
    for (int y = 0; y < s.Rect().height; ++y)
        for (int x = 0; x < s.Rect().width; ++x) {
            // Red sits in the top byte and alpha in the lowest: 0x804020FF reads as red 128, green
            // 64, blue 32, alpha 255.
            const uint32_t p = t.Pixel(s.Rect().x + x, s.Rect().y + y);
            // Half transparent and fainter pixels are left out, so soft edges and the empty
            // background do not pull the mean.
            if ((p & 0xFF) <= 128) continue;
            look.r += static_cast<float>(p >> 24 & 0xFF);
            look.g += static_cast<float>(p >> 16 & 0xFF);
            look.b += static_cast<float>(p >> 8 & 0xFF);
            ++look.opaque;
        }
    // A frame without solid pixels keeps its zeros instead of dividing by zero.
    if (look.opaque) {
        const auto n = static_cast<float>(look.opaque);
        look.r /= n, look.g /= n, look.b /= n;
    }
    return look;
}

// Straight-line distance between mean colours on the 0 to 255 scale. Differences of 30, 40 and 0
// give 50, which just fails a strict limit of 50.
float ColourDistance(const Look& a, const Look& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// Pixel-for-pixel difference of two frames of one size.
float FrameDifference(const engine::Sprite& a, const engine::Sprite& b) {
    int differ = 0;
    // The size comes from the first frame alone, so the second must cover at least the same area.
    // For 40 by 50 pixels n is 2000, and a share above 0.02 needs more than 40 differing pixels.
    const int n = a.Rect().width * a.Rect().height;
    for (int y = 0; y < a.Rect().height; ++y)
        for (int x = 0; x < a.Rect().width; ++x)
            differ += a.GetTexture()->Pixel(a.Rect().x + x, a.Rect().y + y) !=
                      b.GetTexture()->Pixel(b.Rect().x + x, b.Rect().y + y);
    return static_cast<float>(differ) / static_cast<float>(n);
}
}  // namespace

// Loads the real level files. The asset database is cleared after the base fixture is up and again
// before it goes down, so no test works on assets cached by another.
class BossContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AssetDatabase::Clear();
    }
    void TearDown() override {
        engine::AssetDatabase::Clear();
        EngineTest::TearDown();
    }
    // Gives null when the level cannot be loaded, so callers assert on the result before using it.
    static LevelBlueprint* Level(const char* name) {
        return engine::AssetDatabase::Load<LevelBlueprint>(std::string("run/levels/") + name + ".json");
    }
};

TEST_F(BossContentTest, EveryBossLooksUnlikeTheMonstersAndTheOtherBosses) {
    std::vector<Look> monsters;
    // Only the widest monster matters for the size check: a boss wider than 1.4 times this one is
    // wider than that for the rest too.
    float largestMonster = 0;
    for (const char* kind : {"melee", "ranged", "throwing", "boomerang"}) {
        auto* s = engine::AssetDatabase::Load<engine::Sprite>(std::string("battle/sprites/") + kind + "_walk0.json");
        ASSERT_NE(s, nullptr) << kind;
        monsters.push_back(LookOf(*s));
        largestMonster = std::max(largestMonster, monsters.back().width);
    }
    // Filled in a fixed order that the index checks at the end rely on: 0 and 1 are the mini and
    // final boss of normal, 2 and 3 those of hard.
    std::vector<std::pair<std::string, Look>> bosses;
    for (const char* name : {"normal", "hard"}) {
        LevelBlueprint* level = Level(name);
        ASSERT_NE(level, nullptr) << name;
        // Guards the access to the first mini boss in the next line.
        ASSERT_FALSE(level->miniBosses.empty());
        for (BossMonsterBlueprint* b : {level->miniBosses[0].bossBlueprint, level->finalBoss.bossBlueprint}) {
            ASSERT_NE(b, nullptr) << name;
            // Exactly two frames, which also makes the indices 0 and 1 below valid.
            ASSERT_EQ(b->walkSpriteSequence.size(), 2u) << b->name;
            const engine::Sprite* a = b->walkSpriteSequence[0];
            const engine::Sprite* c = b->walkSpriteSequence[1];
            ASSERT_TRUE(a && c) << b->name;
            EXPECT_EQ(a->Pivot(), (engine::Vector2{0.5f, 0})) << b->name << " stands on its feet";
            EXPECT_GT(FrameDifference(*a, *c), 0.02f) << b->name << ": the walk frames differ";
            bosses.emplace_back(b->name, LookOf(*a));
        }
    }
    for (const auto& [name, look] : bosses) {
        EXPECT_GT(look.width, largestMonster * 1.4f) << name << " is big";
        for (const Look& m : monsters) EXPECT_GT(ColourDistance(look, m), 50.0f) << name << ": unlike a monster";
    }
    // Within a level the final boss is larger still and of another colour; the levels'
    // bosses differ from each other's too.
    for (size_t i = 0; i < bosses.size(); ++i)
        for (size_t j = i + 1; j < bosses.size(); ++j)
            EXPECT_GT(ColourDistance(bosses[i].second, bosses[j].second), 40.0f)
                << bosses[i].first << " / " << bosses[j].first;
    // Pairs of one level: 1 is the final boss of normal and 0 its mini boss.
    EXPECT_GT(bosses[1].second.width, bosses[0].second.width * 1.2f);
    EXPECT_GT(bosses[3].second.width, bosses[2].second.width * 1.2f);
}

// Builds each ability prefab for real and inspects the result, so a misspelt component type or a
// broken reference in the level data shows up here and not in a fight.
TEST_F(BossContentTest, BothLevelsBringBossesWithWorkingAbilitiesAndAChest) {
    for (const char* name : {"normal", "hard"}) {
        LevelBlueprint* level = Level(name);
        ASSERT_NE(level, nullptr) << name;
        ASSERT_NE(level->finalBoss.bossPrefab, nullptr) << name << ": the boss pool's template";
        engine::GameObject* body = engine::Instantiate(*level->finalBoss.bossPrefab);
        ASSERT_NE(body, nullptr);
        EXPECT_NE(body->GetComponent<BossMonster>(), nullptr) << name;
        EXPECT_EQ(body->Layer(), engine::LayerNames::Find("Monster"));

        BossMonsterBlueprint* mini = level->miniBosses[0].bossBlueprint;
        BossMonsterBlueprint* last = level->finalBoss.bossBlueprint;
        EXPECT_NE(mini, last) << name;
        for (BossMonsterBlueprint* b : {mini, last}) {
            EXPECT_GT(b->hp, 0) << b->name;
            EXPECT_GT(b->meleeDamage, 0) << b->name;
            EXPECT_TRUE(b->meleeLayer.Contains(engine::LayerNames::Find("Player"))) << b->name;
            ASSERT_NE(b->chestBlueprint, nullptr) << b->name;
            EXPECT_NE(b->chestBlueprint->closedChest, nullptr);
            EXPECT_FALSE(b->gemLootTable.lootTable.empty()) << b->name;
            ASSERT_GE(b->abilityPrefabs.size(), 4u) << b->name;
            // Counted anew for each boss. One walk, two shooters and one charge already make the
            // minimum of four abilities; the final boss needs a grenade on top, so five.
            int walking = 0, shooting = 0, throwing = 0, charging = 0;
            for (engine::Template* t : b->abilityPrefabs) {
                ASSERT_NE(t, nullptr) << b->name;
                engine::GameObject* go = engine::Instantiate(*t);
                auto* ability = go->GetComponent<BossAbility>();
                ASSERT_NE(ability, nullptr) << t->Path();
                // Adds 1 when the cast succeeds and 0 otherwise, so a boss with two walks fails as
                // surely as one without.
                walking += dynamic_cast<WalkBossAbility*>(ability) != nullptr;
                if (auto* ring = dynamic_cast<BulletHellBossAbility*>(ability)) {
                    ++shooting;
                    ASSERT_NE(ring->bulletPrefab, nullptr);
                    EXPECT_NE(engine::Instantiate(*ring->bulletPrefab)->GetComponent<Projectile>(), nullptr);
                    // The pause after a ring is 1 / fireRate, so the rate has to be above zero.
                    EXPECT_GT(ring->fireRate, 0);
                    EXPECT_GE(ring->bulletCount, 6);
                }
                if (auto* gun = dynamic_cast<ShotgunBossAbility*>(ability)) {
                    ++shooting;
                    ASSERT_NE(gun->bulletPrefab, nullptr);
                    EXPECT_NE(engine::Instantiate(*gun->bulletPrefab)->GetComponent<Projectile>(), nullptr);
                    EXPECT_GT(gun->fireRate, 0);
                    // Bullet speeds are drawn between these two; equal values are allowed and give
                    // one fixed speed.
                    EXPECT_LE(gun->bulletSpeedMin, gun->bulletSpeedMax);
                }
                if (auto* grenade = dynamic_cast<GrenadeBossAbility*>(ability)) {
                    ++throwing;
                    ASSERT_NE(grenade->grenadePrefab, nullptr);
                    EXPECT_NE(engine::Instantiate(*grenade->grenadePrefab)->GetComponent<Throwable>(), nullptr);
                    EXPECT_GT(grenade->fireRate, 0);
                }
                if (auto* charge = dynamic_cast<ChargeBossAbility*>(ability)) {
                    ++charging;
                    ASSERT_NE(charge->chargeIndicator, nullptr) << "the bar lies under the ability";
                    // The reference must point into this very instance. A bar belonging to another
                    // copy would have a sprite as well, but would not move with this boss.
                    EXPECT_TRUE(charge->chargeIndicator->GetTransform()->IsChildOf(go->GetTransform()));
                    EXPECT_NE(charge->chargeIndicator->GetSprite(), nullptr);
                    // With equal colours the blinking before the dash could not be seen.
                    EXPECT_FALSE(charge->defaultColor == charge->warningColor);
                    EXPECT_GT(charge->chargeSpeed, 0);
                }
            }
            EXPECT_EQ(walking, 1) << b->name;
            EXPECT_GE(shooting, 2) << b->name;
            EXPECT_EQ(charging, 1) << b->name;
            if (b == last) {
                EXPECT_EQ(throwing, 1) << b->name << ": the final boss throws too";
            }
        }
    }
    // Each recorded load error fails the test on its own, even where the pointers checked above
    // came out usable.
    for (const auto& e : engine::AssetDatabase::Errors()) ADD_FAILURE() << e;
}
