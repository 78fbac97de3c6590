/*
 * Loads blueprint assets from JSON fixtures and checks their fields, their references and the
 * errors reported for bad files. The database hands out one object per path, so many checks
 * compare pointers: two references to a file must be the same object. SetUp empties the database
 * and adds sprites and monster templates under the paths the fixtures refer to, which has to
 * happen before a test loads a level or character. Some tests also script the random generator to
 * make loot draws predictable.
 */
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Sprite.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/blueprints/ChestBlueprint.hpp"
#include "game/foundations/blueprints/CoinBlueprint.hpp"
#include "game/foundations/blueprints/ExpGemBlueprint.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "game/foundations/blueprints/collectables/BombCollectable.hpp"
#include "game/foundations/blueprints/collectables/CollectableType.hpp"
#include "game/foundations/blueprints/monsters/BossMonsterBlueprint.hpp"
#include "game/foundations/blueprints/monsters/MeleeMonsterBlueprint.hpp"
#include "game/foundations/blueprints/monsters/RangedMonsterBlueprint.hpp"
#include "support/EngineTest.hpp"
#include "support/SmallStack.hpp"

using engine::AssetDatabase;
using engine::Sprite;
using engine::Template;
using namespace Nocthar;

namespace {
const std::string DIR = "tests/foundations/";

// Monster templates carry components of the battle world, so they are made here,
// named by the path the fixtures use.
void AddMonsterTemplate(const std::string& file, const std::string& component) {
    // The extra braces matter: nlohmann::json turns a list of string-keyed pairs into an object
    // and the list around it into an array. The component therefore sits on a child called "Body",
    // not on the root, and a check of the template's kind has to look below the root.
    nlohmann::json root = {{"name", file}, {"children", {{{"name", "Body"}, {"components", {{{"type", component}}}}}}}};
    AssetDatabase::Add(DIR + "templates/" + file, std::make_unique<Template>(root));
}

// Both fragments must occur in the same message. A file name from one error and a field from
// another do not count as a match.
bool AnyErrorContains(const std::string& a, const std::string& b) {
    for (const auto& e : AssetDatabase::Errors())
        if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
    return false;
}
}  // namespace

// Gives each test an asset database that holds only the sprites and monster templates made here,
// plus whatever the test loads itself.
class BlueprintAssetTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Assets left by an earlier test would otherwise be returned from the database instead of
        // being loaded afresh.
        AssetDatabase::Clear();
        // The database takes ownership of each sprite; the map keeps plain pointers for
        // comparison, which are good only until TearDown clears the database.
        for (const char* s : {"walk0", "walk1", "bronze", "gold"})
            sprites[s] = AssetDatabase::Add(DIR + "sprites/" + s, std::make_unique<Sprite>());
        AddMonsterTemplate("melee_monster.json", "MeleeMonster");
        AddMonsterTemplate("ranged_monster.json", "RangedMonster");
        AddMonsterTemplate("boss_monster.json", "BossMonster");
    }
    void TearDown() override {
        // The assets go before the engine fixture is torn down, the reverse of the order in SetUp.
        AssetDatabase::Clear();
        EngineTest::TearDown();
    }
    std::map<std::string, engine::Asset*> sprites;
};

// Covers plain values, a list of sprites and a list of templates in one asset.
TEST_F(BlueprintAssetTest, CharacterFieldsLoadWithSharedReferences) {
    auto* c = AssetDatabase::Load<CharacterBlueprint>(DIR + "character.json");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "Ash");
    EXPECT_TRUE(c->owned);
    EXPECT_EQ(c->cost, 250);
    EXPECT_FLOAT_EQ(c->hp, 120);
    EXPECT_FLOAT_EQ(c->recovery, 0.5f);
    EXPECT_EQ(c->armor, 2);
    EXPECT_FLOAT_EQ(c->movespeed, 3.5f);
    EXPECT_FLOAT_EQ(c->luck, 1.25f);
    EXPECT_FLOAT_EQ(c->acceleration, 40);
    ASSERT_EQ(c->walkSpriteSequence.size(), 2u);
    // Pointer equality shows that the path in the file was resolved to the sprite added in SetUp,
    // and that the sequence keeps its order.
    EXPECT_EQ(c->walkSpriteSequence[0], sprites["walk0"]);
    EXPECT_EQ(c->walkSpriteSequence[1], sprites["walk1"]);
    EXPECT_FLOAT_EQ(c->walkFrameTime, 0.12f);
    ASSERT_EQ(c->startingAbilities.size(), 1u);
    // Loading the template again by path yields the object the character already refers to.
    EXPECT_EQ(c->startingAbilities[0], AssetDatabase::Load<Template>(DIR + "templates/ability.json"));
    EXPECT_EQ(c->energyConsumption, 10);
    // A second load returns the same object, so a change made through one pointer is seen by every
    // holder.
    EXPECT_EQ(AssetDatabase::Load<CharacterBlueprint>(DIR + "character.json"), c);
}

TEST_F(BlueprintAssetTest, NewAssetsHoldTheirDefaults) {
    // An object constructed in code and one loaded from a file must agree on the default cost of
    // 999; loading may not reset it to 0.
    CharacterBlueprint c;
    EXPECT_EQ(c.cost, 999);
    EXPECT_FALSE(c.owned);
    auto* loaded = AssetDatabase::Load<CharacterBlueprint>(DIR + "character_defaults.json");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->cost, 999);

    auto* level = AssetDatabase::Load<LevelBlueprint>(DIR + "level_defaults.json");
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->levelTime, 600);
    EXPECT_FLOAT_EQ(level->chestSpawnDelay, 30);
    EXPECT_FLOAT_EQ(level->chestSpawnAmount, 2.0f);
    EXPECT_EQ(level->initialExpGemCount, 25);
    EXPECT_EQ(level->initialExpGemType, GemType::White1);
}

// Four bands: below 10 gives 10, 10 to 19 gives 13, 20 to 29 gives 16, and 30 or more gives 20.
// Both sides of each boundary are tested. Negative levels fall into the first band, and the
// increase stops growing after 30.
TEST_F(BlueprintAssetTest, LevelToExpIncreaseStepsEveryTenLevels) {
    const CharacterBlueprint c;
    struct Case {
        int level;
        float increase;
    };
    for (const Case k : {Case{-5, 10}, Case{0, 10}, Case{9, 10}, Case{10, 13}, Case{19, 13}, Case{20, 16}, Case{29, 16},
                         Case{30, 20}, Case{500, 20}})
        EXPECT_EQ(c.LevelToExpIncrease(k.level), k.increase) << k.level;
}

TEST_F(BlueprintAssetTest, ACharacterCopyIsShallow) {
    auto* original = AssetDatabase::Load<CharacterBlueprint>(DIR + "character.json");
    ASSERT_NE(original, nullptr);
    auto copy = original->Copy();
    // The copy is a separate object owned by the caller, while the sprites and abilities it points
    // to are shared with the original.
    EXPECT_NE(copy.get(), original);
    EXPECT_EQ(copy->walkSpriteSequence, original->walkSpriteSequence);
    EXPECT_EQ(copy->startingAbilities, original->startingAbilities);
    // Changing the copy must not reach the loaded asset, since that one object serves everyone who
    // loads the path: its hp stays 120, not 170.
    copy->hp += 50;
    copy->owned = false;
    EXPECT_FLOAT_EQ(original->hp, 120);
    EXPECT_TRUE(original->owned);
}

TEST_F(BlueprintAssetTest, LevelLoadsGroupsBossesTableAndSettings) {
    auto* level = AssetDatabase::Load<LevelBlueprint>(DIR + "level.json");
    // On failure the first database error is printed, because a null pointer alone would not tell
    // which field was refused.
    ASSERT_NE(level, nullptr) << (AssetDatabase::Errors().empty() ? "" : AssetDatabase::Errors()[0]);
    EXPECT_FLOAT_EQ(level->levelTime, 300);
    // A level without a background texture still loads; the reference is simply null.
    EXPECT_EQ(level->backgroundTexture, nullptr);
    ASSERT_EQ(level->monsters.size(), 3u);
    auto* bat = AssetDatabase::Load<MeleeMonsterBlueprint>(DIR + "monsters/bat.json");
    // The group holds the same object that loading the monster file directly returns, not a copy
    // embedded in the level.
    EXPECT_EQ(level->monsters[0].monsterBlueprints[0], bat);
    EXPECT_EQ(level->monsters[0].monstersPrefab, AssetDatabase::Load<Template>(DIR + "templates/melee_monster.json"));
    auto* boss = AssetDatabase::Load<BossMonsterBlueprint>(DIR + "monsters/boss.json");
    ASSERT_EQ(level->miniBosses.size(), 1u);
    EXPECT_EQ(level->miniBosses[0].bossBlueprint, boss);
    // The boss prefab may be missing too, while the boss blueprint next to it is set.
    EXPECT_EQ(level->miniBosses[0].bossPrefab, nullptr);
    EXPECT_FLOAT_EQ(level->miniBosses[0].spawnTime, 150);
    EXPECT_EQ(level->finalBoss.bossBlueprint, boss);
    // Two different assets, the level and the boss, refer to this chest, and both must end up with
    // the one shared object.
    auto* chest = AssetDatabase::Load<ChestBlueprint>(DIR + "chest.json");
    EXPECT_EQ(level->chestBlueprint, chest);
    EXPECT_EQ(boss->chestBlueprint, chest);
    EXPECT_FLOAT_EQ(level->chestSpawnDelay, 45);
    EXPECT_FLOAT_EQ(level->chestSpawnAmount, 2.5f);
    EXPECT_EQ(level->initialExpGemCount, 10);
    EXPECT_EQ(level->initialExpGemType, GemType::Blue2);
    ASSERT_EQ(level->monsterSpawnTable.spawnChanceKeyframes.size(), 2u);
    EXPECT_FLOAT_EQ(level->monsterSpawnTable.GetSpawnRate(0.5f), 3);
    // The second keyframe has three buffs, one for each of the three blueprints that the index map
    // test counts in this level.
    EXPECT_EQ(level->monsterSpawnTable.hpMultiplierKeyframes[1].healthBuffs, (std::vector<float>{1, 1, 2}));
}

TEST_F(BlueprintAssetTest, MonsterIndexMapNumbersBlueprintsAcrossGroups) {
    auto* level = AssetDatabase::Load<LevelBlueprint>(DIR + "level.json");
    ASSERT_NE(level, nullptr);
    // The key is a running number over all groups and the value is {group, position in the group}.
    // Number 2 maps to {2, 0}, because group 1 has no blueprints and uses up no number.
    const LevelBlueprint::FlatMonsterIndex expected = {{0, {0, 0}}, {1, {0, 1}}, {2, {2, 0}}};
    EXPECT_EQ(level->MonsterIndexMap(), expected);
    // The map is returned by reference and two calls give the same object, so it is not rebuilt on
    // each call.
    EXPECT_EQ(&level->MonsterIndexMap(), &level->MonsterIndexMap());

    // Groups of 2, 0 and 3 blueprints.
    LevelBlueprint made;
    // One blueprint is enough for all five slots: entries are numbered by position, so repeats of
    // the same pointer each get their own number.
    MeleeMonsterBlueprint m;
    made.monsters.resize(3);
    made.monsters[0].monsterBlueprints = {&m, &m};
    made.monsters[2].monsterBlueprints = {&m, &m, &m};
    const LevelBlueprint::FlatMonsterIndex five = {{0, {0, 0}}, {1, {0, 1}}, {2, {2, 0}}, {3, {2, 1}}, {4, {2, 2}}};
    EXPECT_EQ(made.MonsterIndexMap(), five);
    // Built once and kept.
    made.monsters.clear();
    // The groups are gone, yet the five entries remain. Groups must therefore be complete before
    // the first call; later changes do not reach the map.
    EXPECT_EQ(made.MonsterIndexMap(), five);

    auto* empty = AssetDatabase::Load<LevelBlueprint>(DIR + "level_no_groups.json");
    ASSERT_NE(empty, nullptr);
    // A level without groups gives an empty map rather than an error.
    EXPECT_TRUE(empty->MonsterIndexMap().empty());
}

// A level that fails its checks is not returned half filled: Load gives null and the error names
// the file and the path to the field, with indexes such as monsters[2].
TEST_F(BlueprintAssetTest, BrokenLevelsAreReportedWithFileAndFieldAndLeftOut) {
    struct Case {
        const char* file;
        const char* field;
    };
    for (const Case c : {Case{"level_no_mini_boss.json", "miniBosses"},
                         Case{"level_wrong_kind.json", "monsters[2].monsterBlueprints[0]"},
                         Case{"level_short_columns.json", "monsterSpawnTable.spawnChanceKeyframes[1].spawnChances"}}) {
        EXPECT_EQ(AssetDatabase::Load<LevelBlueprint>(DIR + c.file), nullptr) << c.file;
        EXPECT_TRUE(AnyErrorContains(DIR + c.file, c.field)) << c.file;
        // The second attempt must fail as well; a rejected level may not stay in the database and
        // be returned as if it were good.
        EXPECT_EQ(AssetDatabase::Load<LevelBlueprint>(DIR + c.file), nullptr) << c.file;
    }
    EXPECT_TRUE(AnyErrorContains("level_wrong_kind.json", "is not a RangedMonsterBlueprint"));
    // The good level and the shared blueprints stay loadable.
    EXPECT_NE(AssetDatabase::Load<LevelBlueprint>(DIR + "level.json"), nullptr);
}

TEST_F(BlueprintAssetTest, TheKindCheckWalksADeepTemplateWithoutRecursing) {
    // A template made in code is not held to the loader's depth limit: the level's
    // check must still find its monster kind 20,000 levels down.
    std::string text;
    // Each pass opens one object and its children array, and the loop after the innermost node
    // closes them again in equal number.
    for (int i = 0; i < 20000; ++i) text += R"({"children": [)";
    text += R"({"components": [{"type": "RangedMonster"}]})";
    for (int i = 0; i < 20000; ++i) text += "]}";
    auto deep = std::make_unique<Template>();
    deep->SetRoot(nlohmann::json::parse(text));
    // Takes the place of the template that SetUp stored under this path, so the level fixture
    // picks up the deep one without being changed.
    AssetDatabase::Add(DIR + "templates/ranged_monster.json", std::move(deep));
    // A non-null marker that is never dereferenced. It lets the null check below tell a load that
    // ran and failed from one that never assigned its result.
    LevelBlueprint* level = reinterpret_cast<LevelBlueprint*>(1);
    // The small stack makes the depth count: a walk that calls itself for each of the 20,000
    // levels would run out of stack here, even if it happened to fit on the normal one.
    ASSERT_TRUE(testing_support::RunOnSmallStack(
        [&] { level = AssetDatabase::Load<LevelBlueprint>(DIR + "level_wrong_kind.json"); }));
    EXPECT_EQ(level, nullptr);
    // This message requires the monster kind to be known, so the walk must have reached the
    // component at the very bottom.
    EXPECT_TRUE(AnyErrorContains("level_wrong_kind.json", "is not a RangedMonsterBlueprint"));
}

// Each kind is checked for fields of its own, and the bat also for fields such as name and hp.
TEST_F(BlueprintAssetTest, MonsterKindsLoadTheirOwnFieldsAfterTheBase) {
    auto* bat = AssetDatabase::Load<MeleeMonsterBlueprint>(DIR + "monsters/bat.json");
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(bat->name, "Bat");
    EXPECT_FLOAT_EQ(bat->hp, 10);
    // The layer is stored as a bit mask: 1 << 8 is 256, the same value as the archer's target
    // layer below.
    EXPECT_EQ(bat->meleeLayer.value, 1u << 8);
    ASSERT_EQ(bat->gemLootTable.lootTable.size(), 2u);
    EXPECT_EQ(bat->gemLootTable.lootTable[1].item, GemType::Blue2);
    EXPECT_FLOAT_EQ(bat->gemLootTable.lootTable[1].dropChance, 0.1f);
    EXPECT_EQ(bat->coinLootTable.lootTable[0].item, CoinType::Silver2);
    // Fixes the next random draw, so the drop is certain: 0.95 lands on the second entry, whose
    // chance is only 0.1.
    engine::Random::Script({0.95f});
    GemType gem;
    EXPECT_TRUE(bat->gemLootTable.TryDropLoot(gem));
    EXPECT_EQ(gem, GemType::Blue2);

    auto* archer = AssetDatabase::Load<RangedMonsterBlueprint>(DIR + "monsters/archer.json");
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->projectilePrefab, AssetDatabase::Load<Template>(DIR + "templates/coin.json"));
    EXPECT_EQ(archer->targetLayer.value, 256u);
    EXPECT_FLOAT_EQ(archer->timeAllowedOutsideRange, 1.5f);

    auto* boss = AssetDatabase::Load<BossMonsterBlueprint>(DIR + "monsters/boss.json");
    ASSERT_NE(boss, nullptr);
    EXPECT_FLOAT_EQ(boss->meleeAttackDelay, 0.5f);
    // The boss keeps a list of ability prefabs, and one must be present after loading.
    EXPECT_EQ(boss->abilityPrefabs.size(), 1u);
}

TEST_F(BlueprintAssetTest, ChestLootEntriesCarryTheirCoinKind) {
    auto* chest = AssetDatabase::Load<ChestBlueprint>(DIR + "chest.json");
    ASSERT_NE(chest, nullptr);
    // Held by reference, so the checks look at the loaded table itself.
    const auto& loot = chest->lootTable.lootTable;
    ASSERT_EQ(loot.size(), 2u);
    EXPECT_EQ(loot[0].item, AssetDatabase::Load<Template>(DIR + "templates/coin.json"));
    EXPECT_EQ(loot[0].coinType, CoinType::Gold5);
    EXPECT_EQ(loot[1].coinType, CoinType::Bronze1);
    // With a draw of 0.8 the second entry, the heart, is picked.
    engine::Random::Script({0.8f});
    const Loot<Template*>* drop = chest->lootTable.DropLootObject();
    // DropLootObject returns a pointer to the entry, so it is checked before the item behind it is
    // read.
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->item, AssetDatabase::Load<Template>(DIR + "templates/heart.json"));
}

// The tables are lists in the file but are indexed by enum value in code. A list of the wrong
// length would leave some value without an entry, so it is refused.
TEST_F(BlueprintAssetTest, EnumTablesNeedOneEntryPerDeclaredValue) {
    auto* coins = AssetDatabase::Load<CoinBlueprint>(DIR + "coins.json");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->coinSprites[CoinType::Gold5], sprites["gold"]);
    EXPECT_EQ(coins->coinSprites[CoinType::Bronze1], sprites["bronze"]);
    // An entry may be null and still count towards the length; only a missing entry is an error.
    EXPECT_EQ(coins->coinSprites[CoinType::Silver2], nullptr);

    auto* gems = AssetDatabase::Load<ExpGemBlueprint>(DIR + "gems.json");
    ASSERT_NE(gems, nullptr);
    // Each gem entry is a pair of sprite and colour, and the colour is the second half.
    EXPECT_EQ(gems->gemSpritesAndColors[GemType::Green10].second, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(gems->gemSpritesAndColors[GemType::Red50].second, engine::Color(1, 0, 0, 1));

    EXPECT_EQ(AssetDatabase::Load<CoinBlueprint>(DIR + "coins_short.json"), nullptr);
    EXPECT_TRUE(AnyErrorContains("coins_short.json", "coinSprites.content: has 3 entries, CoinType declares 5 values"));
    // The colours are a column of their own, content2, whose length is checked too and named in
    // the error.
    EXPECT_EQ(AssetDatabase::Load<ExpGemBlueprint>(DIR + "gems_short_colours.json"), nullptr);
    EXPECT_TRUE(AnyErrorContains("gems_short_colours.json", "gemSpritesAndColors.content2"));
}

TEST_F(BlueprintAssetTest, CollectableKindsAreOneSharedAssetEach) {
    auto* bomb = AssetDatabase::Load<CollectableType>(DIR + "bomb.json");
    ASSERT_NE(bomb, nullptr);
    // Loading through the base type must still create the derived object, or its own behaviour
    // would be lost.
    EXPECT_NE(dynamic_cast<BombCollectable*>(bomb), nullptr);
    EXPECT_EQ(bomb->inventoryStackSize, 3);
    // Asking for the same path by its derived type gives the object already loaded, not a second
    // one.
    EXPECT_EQ(AssetDatabase::Load<BombCollectable>(DIR + "bomb.json"), bomb);
}
