/*
 * Checks a container that holds one slot per declared enum value, in a single-array form and in a
 * pair form with two parallel arrays. Both an enum value and a plain position work as index. The
 * arrays can be replaced whole, even by shorter ones, so a lookup has to check their length.
 */
#include "game/foundations/containers/EnumDataContainer.hpp"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Math.hpp"
#include "game/foundations/items/CoinType.hpp"
#include "game/foundations/items/GemType.hpp"

using Nocthar::CoinType;
using Nocthar::EnumDataContainer;
using Nocthar::GemType;

TEST(EnumDataContainerTest, IsSizedOnePerDeclaredValue) {
    EnumDataContainer<CoinType, std::string> coins;
    EXPECT_EQ(coins.Length(), 5);
    EnumDataContainer<GemType, int, engine::Color> gems;
    EXPECT_EQ(gems.Length(), 4);
    EXPECT_EQ(gems.content2.size(), 4u);
}

TEST(EnumDataContainerTest, ReadsByValueThroughTheRankOfTheValue) {
    EnumDataContainer<CoinType, std::string> coins;
    coins.content = {"bronze", "silver", "gold", "pouch", "bag"};
    EXPECT_EQ(coins[CoinType::Gold5], "gold");
    EXPECT_EQ(coins[2], "gold");
    EXPECT_EQ(coins[CoinType::Bag50], "bag");
    EXPECT_EQ(coins[CoinType::Bronze1], "bronze");
}

TEST(EnumDataContainerTest, PairFormReadsBothArraysAtThePosition) {
    EnumDataContainer<GemType, int, engine::Color> gems;
    gems.content1 = {10, 20, 30, 40};
    gems.content2 = {engine::Color(1, 0, 0), engine::Color(0, 1, 0), engine::Color(0, 0, 1), engine::Color(1, 1, 1)};
    // Green10 has position 2, which picks 30 from the first array and the third colour from the
    // second.
    EXPECT_EQ(gems[GemType::Green10].first, 30);
    EXPECT_EQ(gems[GemType::Green10].second, engine::Color(0, 0, 1));
    EXPECT_EQ(gems[GemType::Red50].first, 40);
    EXPECT_EQ(gems[1].first, 20);
}

TEST(EnumDataContainerTest, ShortContentIsCaughtInsteadOfReadPastItsEnd) {
    EnumDataContainer<CoinType, int> coins;
    coins.content = {1, 2};
    // Gold5 stands at position 2, just past the two entries of the shortened content, so the
    // lookup must throw.
    EXPECT_THROW((void)coins[CoinType::Gold5], std::out_of_range);
    EXPECT_THROW((void)coins[static_cast<CoinType>(3)], std::out_of_range);
}
