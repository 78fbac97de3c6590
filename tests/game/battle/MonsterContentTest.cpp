// The monster content a player tells apart: each kind its own outline and colour, a
// walk cycle of frames that differ, and templates that build into working monsters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "support/EngineTest.hpp"

namespace {
// Each name is the start of a sprite file's name and also part of the path of the level's template
// at the same index, so the order must match the level's groups.
const char* const KINDS[] = {"melee", "ranged", "throwing", "boomerang"};

// What a sprite looks like, reduced to numbers that can be compared. The mask runs row by row over
// the sprite's rectangle, so two masks match pixel for pixel if their sprites are equally wide.
struct Look {
    std::vector<bool> mask;  // opaque pixels
    float r = 0, g = 0, b = 0;  // mean colour of the opaque pixels
};

// Reads just the sprite's own rectangle of the texture, which may hold more. A pixel has red in
// its highest byte and alpha in its lowest.
Look LookOf(const engine::Sprite& s) {
    const engine::Texture& t = *s.GetTexture();
    Look look;
    int n = 0;
    for (int y = 0; y < s.Rect().height; ++y)
        for (int x = 0; x < s.Rect().width; ++x) {
            const uint32_t p = t.Pixel(s.Rect().x + x, s.Rect().y + y);
            const bool opaque = (p & 0xFF) > 128;
            look.mask.push_back(opaque);
            // Transparent pixels go into the mask but stay out of the mean, so the empty border
            // does not darken the colour.
            if (!opaque) continue;
            look.r += static_cast<float>(p >> 24 & 0xFF);
            look.g += static_cast<float>(p >> 16 & 0xFF);
            look.b += static_cast<float>(p >> 8 & 0xFF);
            ++n;
        }
    // A sprite without opaque pixels keeps a mean of 0 instead of dividing by zero.
    if (n) look.r /= static_cast<float>(n), look.g /= static_cast<float>(n), look.b /= static_cast<float>(n);
    return look;
}

// The share of pixels that are opaque in one look and not in the other: 32 of 256 give 0.125. The
// first mask's size is the divisor, so it must not be empty.
float Differing(const Look& a, const Look& b) {
    int d = 0;
    for (size_t i = 0; i < a.mask.size() && i < b.mask.size(); ++i) d += a.mask[i] != b.mask[i];
    return static_cast<float>(d) / static_cast<float>(a.mask.size());
}
}  // namespace

class MonsterContentTest : public testing_support::EngineTest {
protected:
    // The content as a fresh process loads it, whatever earlier tests registered.
    void SetUp() override {
        EngineTest::SetUp();
        engine::AssetDatabase::Clear();
    }
    void TearDown() override {
        // Drops the content again so that later tests do not find it loaded.
        engine::AssetDatabase::Clear();
        EngineTest::TearDown();
    }
};

TEST_F(MonsterContentTest, EachKindHasItsOwnOutlineColourAndWalkCycle) {
    std::vector<Look> looks;
    for (const char* kind : KINDS) {
        const std::string base = std::string("battle/sprites/") + kind;
        auto* a = engine::AssetDatabase::Load<engine::Sprite>(base + "_walk0.json");
        auto* b = engine::AssetDatabase::Load<engine::Sprite>(base + "_walk1.json");
        ASSERT_TRUE(a && b) << kind;
        EXPECT_EQ(a->Pivot(), (engine::Vector2{0.5f, 0})) << "stands on its feet";
        const Look la = LookOf(*a), lb = LookOf(*b);
        EXPECT_GT(Differing(la, lb), 0.02f) << kind << ": the two walk frames differ";
        // The first walk frame alone stands for the kind in the comparison below.
        looks.push_back(la);
    }
    // Starting j after i compares each pair once: 6 pairs for 4 kinds.
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j) {
            EXPECT_GT(Differing(looks[i], looks[j]), 0.15f) << KINDS[i] << " / " << KINDS[j] << ": outlines";
            const float dr = looks[i].r - looks[j].r, dg = looks[i].g - looks[j].g, db = looks[i].b - looks[j].b;
            // The distance between the mean colours, with channels from 0 to 255. Differences of
            // 30, 40 and 0 give exactly 50 and would still fail.
            EXPECT_GT(std::sqrt(dr * dr + dg * dg + db * db), 50.0f) << KINDS[i] << " / " << KINDS[j] << ": colours";
        }
}

TEST_F(MonsterContentTest, TheLevelLoadsWithAGroupOfEveryKind) {
    auto* level = engine::AssetDatabase::Load<Nocthar::LevelBlueprint>("battle/level.json");
    ASSERT_NE(level, nullptr) << (engine::AssetDatabase::Errors().empty() ? "" : engine::AssetDatabase::Errors()[0]);
    // An assertion, because the loop below indexes the four groups.
    ASSERT_EQ(level->monsters.size(), 4u);
    for (size_t g = 0; g < 4; ++g) {
        ASSERT_NE(level->monsters[g].monstersPrefab, nullptr);
        EXPECT_NE(level->monsters[g].monstersPrefab->Path().find(KINDS[g]), std::string::npos);
        EXPECT_FALSE(level->monsters[g].monsterBlueprints.empty());
    }
    EXPECT_NE(level->backgroundTexture, nullptr);
    // Loading can record errors and still return a level, so each of them counts as a failure
    // here.
    for (const auto& e : engine::AssetDatabase::Errors()) ADD_FAILURE() << e;
}
