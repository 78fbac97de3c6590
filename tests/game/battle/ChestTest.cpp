// The treasure chest: growing in out of reach, who may open it, the loot or the
// level-up dialog, the waits and the shrink at fixed frame lengths, and a second life.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/abilities/AbilityTestSupport.hpp"
#include "game/battle/chests/Chest.hpp"
#include "game/battle/pickups/PickupTestSupport.hpp"
#include "game/battle/pools/ChestPool.hpp"

using namespace Nocthar;
using engine::Vector2;

namespace {

class ChestTest : public pickup_test::PickupTest {
protected:
    // Frames of 1/64 s: the grow-in and the shrink take 32 each.
    static constexpr int HALF_SECOND = 32;

    void SetUp() override {
        PickupTest::SetUp();
        ASSERT_TRUE(ability_test::RegisterTestAbilities());
        // The chests come from the game's own chest template.
        chestManagerTemplate = engine::Template::FromJson(
            R"({"type": "Template", "root": {"name": "Manager", "components": [{"type": "EntityManager",
                "monsterSpawnBufferDistance": 2, "monsterPoolParent": "#Monsters",
                "expGemPool": "#Gems", "expGemPrefab": "tests/pickups/Gem",
                "coinPool": "#Coins", "coinPrefab": "tests/pickups/Coin",
                "chestPool": "#Chests", "chestPrefab": "battle/templates/chest.json",
                "textPrefab": "battle/templates/damage_text.json", "textPool": "#Texts",
                "gridSize": [40, 40], "gridDimensions": {"x": 20, "y": 20}}],
              "children": [{"name": "Monsters"}, {"name": "Gems", "components": [{"type": "ExpGemPool"}]},
                           {"name": "Coins", "components": [{"type": "CoinPool"}]},
                           {"name": "Chests", "components": [{"type": "ChestPool"}]},
                           {"name": "Texts", "components": [{"type": "DamageTextPool"}]}]}})");
        ASSERT_TRUE(chestManagerTemplate);
        engine::Destroy(manager->GetGameObject());
        manager = engine::Instantiate(*chestManagerTemplate)->GetComponent<EntityManager>();
        chestPool = manager->GetGameObject()->GetComponentInChildren<ChestPool>(true);
        ASSERT_NE(chestPool, nullptr);

        auto* hud = engine::GameObject::Create("HUD");
        auto* canvas = hud->AddComponent<engine::Canvas>();
        canvas->SetReferenceResolution({1280, 720});
        auto* dialogTemplate = engine::AssetDatabase::Load<engine::Template>("abilities/templates/ability_dialog.json");
        ASSERT_NE(dialogTemplate, nullptr);
        dialog = engine::Instantiate(*dialogTemplate, hud->GetTransform())->GetComponent<AbilitySelectionDialog>();
        ASSERT_NE(dialog, nullptr);
        abilities = engine::GameObject::Create("Abilities")->AddComponent<AbilityManager>();

        closed = Sprite("battle/sprites/chest_closed.json");
        opening = Sprite("battle/sprites/chest_opening.json");
        openLook = Sprite("battle/sprites/chest_open.json");
        blueprint.closedChest = closed;
        blueprint.openingChest = opening;
        blueprint.openChest = openLook;
        PlacePlayer({-4, 0});
    }

    // The run's start: abilities (a stand-in weapon when some are to be offered), the
    // entity manager, the character and the dialog.
    void StartRun(bool abilitiesToOffer) {
        weapon = engine::Template::FromJson(
            R"({"type": "Template", "root": {"name": "W", "active": false, "components": [{"type": "TestWeapon",
                "image": "abilities/sprites/recovery.json", "damage": {"value": 10, "upgrades": [0.5]}}]}})");
        ASSERT_TRUE(weapon);
        if (abilitiesToOffer) level.abilityPrefabs = {weapon.get()};
        abilities->Init(&level, manager, player, abilities);
        manager->Init(&level, player, inventory, stats, nullptr, dialog);
        player->Init(manager, abilities, stats, 0, 0, 0, 0);
        dialog->Init(abilities, manager, player);
    }

    static engine::Sprite* Sprite(const char* path) {
        auto* s = engine::AssetDatabase::Load<engine::Sprite>(path);
        EXPECT_NE(s, nullptr) << path;
        return s;
    }

    void LootOf(engine::Template* item, float chance = 1, CoinType coinType = CoinType::Bronze1) {
        blueprint.lootTable.lootTable.push_back({item, chance, coinType});
    }

    // A chest at full size, closed and touchable.
    Chest* GrownChest(Vector2 at) {
        Chest* chest = manager->SpawnChest(&blueprint, at);
        EXPECT_NE(chest, nullptr);
        Frames(HALF_SECOND + 1);
        EXPECT_TRUE(chest->Collider()->Enabled());
        return chest;
    }

    // The pick-ups released under the chest pool (loot is not pooled).
    std::vector<Collectable*> Released() const {
        std::vector<Collectable*> items;
        chestPool->GetGameObject()->GetComponentsInChildren<Collectable>(items, true);
        return items;
    }

    const engine::Sprite* Look(const Chest* chest) const { return chest->Renderer()->GetSprite(); }
    static float Scale(const Chest* chest) { return chest->GetTransform()->LocalScale().x; }
    bool OnField(Chest* chest) const {
        return chest->GetGameObject()->ActiveSelf() && manager->Chests().Contains(chest);
    }

    // Contacts come with the fixed steps, which not every frame of 1/64 s has.
    static bool OpensWithin(const Chest* chest, int frames) {
        for (int i = 0; i < frames && !chest->Opened(); ++i) Frame();
        return chest->Opened();
    }

    // Frames until the chest has gone back to its pool; -1 when it never does.
    int FramesUntilDespawned(Chest* chest, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (!OnField(chest)) return i;
        }
        return -1;
    }

    std::unique_ptr<engine::Template> chestManagerTemplate, weapon;
    ChestPool* chestPool = nullptr;
    AbilitySelectionDialog* dialog = nullptr;
    AbilityManager* abilities = nullptr;
    ChestBlueprint blueprint;
    engine::Sprite *closed = nullptr, *opening = nullptr, *openLook = nullptr;
};

// Grows as t to the fourth power over half a second with its collider off: a player
// standing on it all along opens it only once it is full size, in the next step.
TEST_F(ChestTest, GrowsInOutOfReachThenTheWaitingPlayerOpensItAtOnce) {
    StartRun(false);
    LootOf(healthTemplate);
    Frame();
    Chest* chest = manager->SpawnChest(&blueprint, {1, 0});
    ASSERT_NE(chest, nullptr);
    PlacePlayer({1, 0.1f});
    EXPECT_EQ(Look(chest), closed);
    EXPECT_FALSE(chest->Opened());
    EXPECT_FALSE(chest->Collider()->Enabled());
    EXPECT_FLOAT_EQ(Scale(chest), 0);
    ASSERT_NE(chest->DepthPositioner(), nullptr);
    for (int frame = 1; frame < HALF_SECOND; ++frame) {
        Frame();
        const float t = 2.0f * static_cast<float>(frame) / 64.0f;
        ASSERT_NEAR(Scale(chest), t * t * t * t, 1e-5f) << frame;
        ASSERT_FALSE(chest->Collider()->Enabled()) << frame;
        ASSERT_FALSE(chest->Opened()) << "touched while growing, frame " << frame;
    }
    Frame();
    EXPECT_FLOAT_EQ(Scale(chest), 1);
    EXPECT_TRUE(chest->Collider()->Enabled());
    EXPECT_FALSE(chest->Opened());
    EXPECT_TRUE(OpensWithin(chest, 2)) << "opens in the first step after it can be touched";
    EXPECT_EQ(Look(chest), opening);
    EXPECT_EQ(Released().size(), 1u);
}

// The opening look for 0.1 s, the open look for 0.15 s, then a shrink of 1 - (1 - t)^4
// over half a second, and back to the pool at a scale near zero.
TEST_F(ChestTest, OpensThroughItsLooksAndShrinksAwayIntoItsPool) {
    StartRun(false);
    LootOf(healthTemplate);
    Chest* chest = GrownChest({1, 0});
    chest->OpenChest(false);
    EXPECT_EQ(Look(chest), opening);
    Frames(6);  // 0.09375 s
    EXPECT_EQ(Look(chest), opening);
    Frame();  // 0.109 s
    EXPECT_EQ(Look(chest), openLook);
    Frames(9);  // 0.25 s in all: the open wait ends with the first frame past it
    EXPECT_FLOAT_EQ(Scale(chest), 1);
    float last = 1;
    int shrinking = 0;
    while (OnField(chest)) {
        Frame();
        ASSERT_LE(Scale(chest), last);
        last = Scale(chest);
        ASSERT_LT(++shrinking, 60);
    }
    EXPECT_NEAR(shrinking, HALF_SECOND + 1, 1);
    EXPECT_LT(last, 0.001f);
    EXPECT_FALSE(chest->GetGameObject()->ActiveSelf());
    EXPECT_EQ(manager->Chests().Count(), 0);
    EXPECT_EQ(chestPool->CountInactive(), 1);
}

TEST_F(ChestTest, OnlyThePlayersOwnBodyOpensTheChest) {
    StartRun(false);
    LootOf(healthTemplate);
    Chest* chest = GrownChest({1, 0});

    // Another body on the player's layer, and a monster, bump into it: nothing opens.
    auto* stranger = engine::GameObject::Create("Stranger");
    stranger->SetLayer(engine::LayerNames::Find("Player"));
    auto* body = stranger->AddComponent<engine::Rigidbody2D>();
    stranger->AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 0.3f});
    body->SetPosition({1, 0.1f});
    stranger->GetTransform()->SetPosition({1, 0.1f, 0});
    Monster* monster = Spawn(MELEE, {1.3f, 0});
    ASSERT_NE(monster, nullptr);
    Frames(10);
    EXPECT_FALSE(chest->Opened());
    EXPECT_TRUE(Released().empty());

    // The player's pick-up reach overlaps it too: still nothing.
    PlacePlayer({1, 0.75f});
    Frames(3);
    EXPECT_FALSE(chest->Opened());

    PlacePlayer({1, 0.1f});
    EXPECT_TRUE(OpensWithin(chest, 3));
}

// An ability chest offers abilities, whoever opened it, while any are left: it
// releases nothing and opens the dialog 0.1 s after the opening; the open chest then
// waits for the pick. With nothing left it is an ordinary chest.
struct AbilityChestCase {
    bool abilitiesLeft;
    bool byPlayer;
};
void PrintTo(const AbilityChestCase& c, std::ostream* os) {
    *os << (c.abilitiesLeft ? "abilities left" : "none left") << (c.byPlayer ? ", by the player" : ", by a boss");
}
class AbilityChestTest : public ChestTest, public testing::WithParamInterface<AbilityChestCase> {};

TEST_P(AbilityChestTest, OpensTheDialogWhileAbilitiesRemainElseReleasesLoot) {
    const AbilityChestCase c = GetParam();
    blueprint.abilityChest = true;
    LootOf(healthTemplate);
    StartRun(c.abilitiesLeft);
    Chest* chest = GrownChest({1, 0});
    if (c.byPlayer)
        PlacePlayer({1, 0.1f});
    else
        chest->OpenChest(false);
    ASSERT_TRUE(OpensWithin(chest, 3));
    EXPECT_EQ(Released().size(), c.abilitiesLeft ? 0u : 1u);
    EXPECT_FALSE(dialog->MenuOpen());
    Frames(6);
    EXPECT_EQ(Look(chest), opening);
    EXPECT_FALSE(dialog->MenuOpen()) << "not before 0.1 s";
    Frame();
    EXPECT_EQ(Look(chest), openLook);
    EXPECT_EQ(dialog->MenuOpen(), c.abilitiesLeft);
    if (!c.abilitiesLeft) {
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_GT(FramesUntilDespawned(chest), 0);
        return;
    }
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    Frames(120);
    EXPECT_TRUE(OnField(chest)) << "waits while game time stands still";
    EXPECT_FLOAT_EQ(Scale(chest), 1);
    engine::ScriptedInput::TapKey(engine::KeyCode::Alpha1);
    Frame();
    EXPECT_FALSE(dialog->MenuOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    const int frames = FramesUntilDespawned(chest);
    EXPECT_GT(frames, HALF_SECOND);
    EXPECT_LT(frames, HALF_SECOND + 12);
    EXPECT_TRUE(Released().empty());
}

INSTANTIATE_TEST_SUITE_P(Openers, AbilityChestTest,
                         testing::Values(AbilityChestCase{true, true}, AbilityChestCase{true, false},
                                         AbilityChestCase{false, true}, AbilityChestCase{false, false}));

// Opened by the player, the item pops out and goes to the player (or its slot) with no
// further touch; opened by the boss it hops out and stays. A coin's worth is the
// drawn entry's coin type.
struct LootCase {
    const char* name;
    bool byPlayer;
    bool coin;
    CoinType coinType;
};
void PrintTo(const LootCase& c, std::ostream* os) { *os << c.name; }
class ChestLootTest : public ChestTest, public testing::WithParamInterface<LootCase> {};

TEST_P(ChestLootTest, PlayerOpenedLootIsCollectedAtOnceBossOpenedLootStaysOnTheField) {
    const LootCase c = GetParam();
    LootOf(c.coin ? coinTemplate : healthTemplate, 1, c.coinType);
    StartRun(false);
    Chest* chest = GrownChest({3, 0});
    PlacePlayer({-1, 0});
    chest->OpenChest(c.byPlayer);
    const std::vector<Collectable*> items = Released();
    ASSERT_EQ(items.size(), 1u);
    Collectable* item = items[0];
    EXPECT_EQ(item->GetTransform()->Position().XY(), (Vector2{3, 0}));
    EXPECT_EQ(item->BeingCollected(), c.byPlayer);
    if (c.coin) {
        ASSERT_NE(dynamic_cast<Coin*>(item), nullptr);
        EXPECT_EQ(static_cast<Coin*>(item)->GetCoinType(), c.coinType);
    }
    Frames(240);
    if (!c.byPlayer) {
        EXPECT_TRUE(item->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(item->BeingCollected());
        EXPECT_LT(Vector2::Distance(item->GetTransform()->Position().XY(), {3, 0}), 0.5f) << "hopped out beside it";
        EXPECT_EQ(stats->CoinsGained(), 0);
        EXPECT_EQ(healthSlot->StoredCount(), 0);
    } else if (c.coin) {
        EXPECT_EQ(stats->CoinsGained(), static_cast<int>(c.coinType));
    } else {
        EXPECT_EQ(healthSlot->StoredCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Openers, ChestLootTest,
                         testing::Values(LootCase{"HealthByPlayer", true, false, {}},
                                         LootCase{"HealthByBoss", false, false, {}},
                                         LootCase{"SilverByPlayer", true, true, CoinType::Silver2},
                                         LootCase{"BagByPlayer", true, true, CoinType::Bag50},
                                         LootCase{"BagByBoss", false, true, CoinType::Bag50}),
                         [](const testing::TestParamInfo<LootCase>& info) { return std::string(info.param.name); });

// Loot comes out of a pool per template: once used it goes back, and the next chest
// hands out the same object again, in its starting state.
enum class LootKind { Health, Coin, Magnet, Bomb, Potion };
struct ReuseCase {
    const char* name;
    LootKind kind;
    int usedFrames;  // frames for its effect to end
};
void PrintTo(const ReuseCase& c, std::ostream* os) { *os << c.name; }
class ChestLootReuseTest : public ChestTest, public testing::WithParamInterface<ReuseCase> {
protected:
    engine::Template* TemplateOf(LootKind kind) const {
        switch (kind) {
            case LootKind::Health: return healthTemplate;
            case LootKind::Coin: return coinTemplate;
            case LootKind::Magnet: return magnetTemplate;
            case LootKind::Bomb: return bombTemplate;
            case LootKind::Potion: return potionTemplate;
        }
        return nullptr;
    }
};

TEST_P(ChestLootReuseTest, UsedLootGoesBackAndTheNextChestHandsItOutAgain) {
    const ReuseCase c = GetParam();
    LootOf(TemplateOf(c.kind), 1, CoinType::Silver2);
    StartRun(false);
    const auto lying = [&] {
        std::vector<Collectable*> out;
        for (Collectable* i : Released())
            if (i->GetGameObject()->ActiveSelf()) out.push_back(i);
        return out;
    };
    GrownChest({3, 0})->OpenChest(false);
    std::vector<Collectable*> first = lying();
    ASSERT_EQ(first.size(), 1u);
    Collectable* used = first[0];
    used->Use();
    Frames(c.usedFrames);
    EXPECT_TRUE(lying().empty()) << "back in its pool once used";

    GrownChest({-3, 2})->OpenChest(false);
    const std::vector<Collectable*> second = lying();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], used) << "the same object, not a new one";
    EXPECT_EQ(Released().size(), 1u) << "one object made in all";
    EXPECT_FALSE(used->BeingCollected());
    EXPECT_EQ(used->GetTransform()->Position().XY(), (Vector2{-3, 2}));
    auto* sprite = used->GetComponentInChildren<engine::SpriteRenderer>(true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->engine::Component::Enabled()) << "shown again";
    if (c.kind == LootKind::Coin) {
        EXPECT_EQ(stats->CoinsGained(), static_cast<int>(CoinType::Silver2)) << "the used coin was counted";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChestLootReuseTest,
                         testing::Values(ReuseCase{"Health", LootKind::Health, 1},
                                         ReuseCase{"Coin", LootKind::Coin, 1},
                                         ReuseCase{"Magnet", LootKind::Magnet, 1},
                                         ReuseCase{"Bomb", LootKind::Bomb, 1},
                                         ReuseCase{"Potion", LootKind::Potion, 64 * 31}),
                         [](const testing::TestParamInfo<ReuseCase>& info) { return std::string(info.param.name); });

TEST_F(ChestTest, AnEmptyLootTableLogsAndReleasesNothingAShortTableReleasesItsLastEntry) {
    StartRun(false);
    Chest* empty = GrownChest({1, 0});
    empty->OpenChest(true);
    EXPECT_TRUE(log.Contains("Failed to drop loot, loot table is empty."));
    EXPECT_TRUE(Released().empty());
    EXPECT_GT(FramesUntilDespawned(empty), 0) << "and goes away as any chest";

    log.Clear();
    LootOf(coinTemplate, 0.2f, CoinType::Gold5);
    LootOf(healthTemplate, 0.3f);
    Chest* shortTable = GrownChest({1, 0});
    engine::Random::Script({0.9f});
    shortTable->OpenChest(false);
    EXPECT_TRUE(log.Contains("Failed to drop loot, ensure drop chances add up to 100%."));
    const std::vector<Collectable*> items = Released();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(dynamic_cast<Health*>(items[0]), nullptr);
}

// Gaps in designer data: a chest spawned without a blueprint keeps the template's look
// and releases nothing; a loot entry whose object is no pick-up is reported and
// removed again. Both chests still open and go back to their pool.
TEST_F(ChestTest, ContentGapsReleaseNothingAndTheChestStillGoes) {
    StartRun(false);
    Chest* bare = manager->SpawnChest(nullptr, {1, 0});
    ASSERT_NE(bare, nullptr);
    const engine::Sprite* templateLook = Look(bare);
    EXPECT_NE(templateLook, nullptr);
    Frames(HALF_SECOND + 1);
    bare->OpenChest(true);
    EXPECT_EQ(Look(bare), templateLook);
    EXPECT_GT(FramesUntilDespawned(bare), 0);

    auto notAPickup = engine::Template::FromJson(
        R"({"type": "Template", "root": {"name": "Rock", "components": [{"type": "SpriteRenderer"}]}})");
    ASSERT_TRUE(notAPickup);
    LootOf(notAPickup.get());
    Chest* chest = GrownChest({1, 0});
    chest->OpenChest(true);
    int reports = 0;
    for (const auto& e : log.Entries())
        reports += e.level == engine::LogLevel::Error && e.text.find("has no Collectable component") != std::string::npos;
    EXPECT_EQ(reports, 1);
    Frame();
    EXPECT_EQ(chestPool->GetGameObject()->ChildCount(), 1u) << "only the chest itself is left under the pool";
    EXPECT_GT(FramesUntilDespawned(chest), 0);
}

TEST_F(ChestTest, ASecondOpeningInOneLifeDoesNothing) {
    StartRun(false);
    LootOf(healthTemplate);
    Chest* chest = GrownChest({3, 0});
    chest->OpenChest(false);
    Frames(20);
    chest->OpenChest(true);
    const std::vector<Collectable*> items = Released();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0]->BeingCollected()) << "the second call does not collect the first item";
    // The whole sequence lasts 50 frames; 30 are left of the first one.
    const int frames = FramesUntilDespawned(chest);
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 40) << "one open sequence, not restarted";
}

// The pool hands the same chest out again: closed, growing from nothing, and it opens
// again.
TEST_F(ChestTest, ADespawnedChestSetUpAgainIsClosedGrowsInAndOpensAgain) {
    StartRun(false);
    LootOf(healthTemplate);
    Chest* chest = GrownChest({1, 0});
    chest->OpenChest(false);
    ASSERT_GT(FramesUntilDespawned(chest), 0);

    Chest* again = manager->SpawnChest(&blueprint, {-2, 0});
    ASSERT_EQ(again, chest);
    EXPECT_EQ(Look(again), closed);
    EXPECT_FALSE(again->Opened());
    EXPECT_FLOAT_EQ(Scale(again), 0);
    EXPECT_FALSE(again->Collider()->Enabled());
    Frames(HALF_SECOND);
    EXPECT_FLOAT_EQ(Scale(again), 1);
    PlacePlayer({-2, 0.1f});
    EXPECT_TRUE(OpensWithin(again, 3));
    EXPECT_EQ(Released().size(), 2u);
}

// The game's chests as content makes them: the template's solid collider on the
// chest layer with its open sound, and blueprints for the levels, the failsafe and the
// ability chest, each with three distinct looks and a full table of real pick-ups.
TEST_F(ChestTest, TheGamesChestContentIsComplete) {
    log.Clear();  // the fixture's own stand-ins are looked up first
    auto* tmpl = engine::AssetDatabase::Load<engine::Template>("battle/templates/chest.json");
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* go = engine::Instantiate(*tmpl);
    auto* chest = go->GetComponent<Chest>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(go->Layer(), engine::LayerNames::Find("Chest"));
    auto* collider = go->GetComponent<engine::Collider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->IsTrigger()) << "bodies bump into it";
    auto* sound = go->GetComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound->Clip(), nullptr);
    EXPECT_NE(go->GetComponentInChildren<engine::SpriteRenderer>(true), nullptr);

    for (const char* level : {"run/levels/normal.json", "run/levels/hard.json", "battle/level.json"}) {
        auto* l = engine::AssetDatabase::Load<LevelBlueprint>(level);
        ASSERT_NE(l, nullptr) << level;
        EXPECT_NE(l->chestBlueprint, nullptr) << level;
    }
    auto* dialogTemplate = engine::AssetDatabase::Load<engine::Template>("abilities/templates/ability_dialog.json");
    auto* shown = engine::Instantiate(*dialogTemplate)->GetComponent<AbilitySelectionDialog>();
    EXPECT_NE(shown->failsafeChestBlueprint, nullptr);

    struct Kind {
        const char* path;
        bool abilityChest;
    };
    for (const Kind k : {Kind{"battle/chests/treasure_chest.json", false}, Kind{"battle/chests/failsafe_chest.json", false},
                         Kind{"battle/chests/ability_chest.json", true}}) {
        SCOPED_TRACE(k.path);
        auto* b = engine::AssetDatabase::Load<ChestBlueprint>(k.path);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->abilityChest, k.abilityChest);
        ASSERT_TRUE(b->closedChest && b->openingChest && b->openChest);
        EXPECT_TRUE(b->closedChest != b->openingChest && b->openingChest != b->openChest);
        ASSERT_FALSE(b->lootTable.lootTable.empty());
        float sum = 0;
        for (const Nocthar::Loot<engine::Template*>& entry : b->lootTable.lootTable) {
            ASSERT_NE(entry.item, nullptr);
            EXPECT_GT(entry.dropChance, 0);
            sum += entry.dropChance;
            engine::GameObject* item = engine::Instantiate(*entry.item);
            EXPECT_NE(item->GetComponent<Collectable>(), nullptr) << entry.item->Path();
        }
        EXPECT_NEAR(sum, 1, 1e-5f);
    }
    for (const auto& e : log.Entries())
        if (e.level != engine::LogLevel::Info) ADD_FAILURE() << e.text;
}

}  // namespace
