/*
 * Checks weighted drops from a table whose entries carry a chance. A draw is compared with the
 * running sum of chances from the front, and the first entry whose sum exceeds it wins. The try
 * forms report a miss by returning false and clearing their output, while the plain forms log an
 * error and fall back to the last entry, if there is one. Scripted random values make the outcomes
 * exact.
 */
#include "game/foundations/containers/LootTable.hpp"

#include "game/foundations/items/GemType.hpp"
#include "support/EngineTest.hpp"

using engine::Random;
using Nocthar::CoinType;
using Nocthar::GemType;
using Nocthar::Loot;
using Nocthar::LootTable;

namespace {
// Entries keep the order given here; it decides the result, because the running sum starts at the
// front.
LootTable<GemType> Table(std::initializer_list<std::pair<GemType, float>> entries) {
    LootTable<GemType> t;
    for (auto [item, chance] : entries) {
        Loot<GemType> l;
        l.item = item;
        l.dropChance = chance;
        t.lootTable.push_back(l);
    }
    return t;
}
constexpr const char* SHORT_TEXT = "Failed to drop loot, ensure drop chances add up to 100%.";
constexpr const char* EMPTY_TEXT = "Failed to drop loot, loot table is empty.";
}  // namespace

class LootTableTest : public testing_support::EngineTest {};

TEST_F(LootTableTest, TheDrawPicksTheFirstEntryWhoseRunningSumExceedsIt) {
    struct Case {
        float draw;
        bool dropped;
        GemType gem;
    };
    const auto table = Table({{GemType::White1, 0.5f}, {GemType::Blue2, 0.5f}});
    // The sums are 0.5 and 1.0. A draw of 0.5 does not lie below the first sum, so it goes to
    // Blue2, and 1.0 lies below neither, so nothing drops.
    for (const Case c : {Case{0.0f, true, GemType::White1}, Case{0.25f, true, GemType::White1},
                         Case{0.5f, true, GemType::Blue2}, Case{0.999f, true, GemType::Blue2},
                         Case{1.0f, false, GemType{}}}) {
        Random::Script({c.draw});
        // Starts on a gem that is not in the table, so that a miss visibly resets it to the
        // default value.
        GemType gem = GemType::Red50;
        EXPECT_EQ(table.TryDropLoot(gem), c.dropped) << c.draw;
        EXPECT_EQ(gem, c.gem) << c.draw;
        EXPECT_EQ(Random::ScriptedRemaining(), 0u);
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LootTableTest, DropFallsBackToTheLastEntryWhenChancesFallShort) {
    const auto table = Table({{GemType::White1, 0.5f}, {GemType::Blue2, 0.5f}});
    Random::Script({1.0f});
    const Loot<GemType>* loot = table.DropLootObject();
    ASSERT_NE(loot, nullptr);
    // The result points into the table itself, so it holds only as long as the vector is not
    // changed.
    EXPECT_EQ(loot, &table.lootTable[1]);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, SHORT_TEXT));

    Random::Script({1.0f});
    EXPECT_EQ(table.DropLoot(), GemType::Blue2);
}

TEST_F(LootTableTest, ShortChancesDropNothingSilentlyInTheTryForms) {
    const auto table = Table({{GemType::White1, 0.1f}, {GemType::Blue2, 0.2f}});
    // The chances add up to 0.3: a draw of 0.35 misses, while 0.29 passes 0.1 and falls to the
    // second entry.
    Random::Script({0.35f, 0.29f});
    const Loot<GemType>* loot = &table.lootTable[0];
    EXPECT_FALSE(table.TryDropLootObject(loot));
    EXPECT_EQ(loot, nullptr);
    EXPECT_TRUE(table.TryDropLootObject(loot));
    EXPECT_EQ(loot, &table.lootTable[1]);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LootTableTest, AnEmptyTableGivesNothingAndStillTakesOneDraw) {
    LootTable<GemType> table;
    // One value for each of the three drop calls below; none may remain at the end, which shows
    // that an empty table uses up a draw too.
    Random::Script({0.5f, 0.5f, 0.5f});
    GemType gem;
    EXPECT_FALSE(table.TryDropLoot(gem));
    EXPECT_EQ(gem, GemType{});
    EXPECT_EQ(table.DropLootObject(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, EMPTY_TEXT));
    EXPECT_FALSE(log.Contains(SHORT_TEXT));
    EXPECT_EQ(table.DropLoot(), GemType{});
    EXPECT_EQ(Random::ScriptedRemaining(), 0u);
}

TEST_F(LootTableTest, ANewEntryIsABronzeCoinWithNoChance) {
    Loot<GemType> loot;
    EXPECT_EQ(loot.coinType, CoinType::Bronze1);
    EXPECT_EQ(loot.dropChance, 0.0f);
}
