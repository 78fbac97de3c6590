/*
 * Tests how a spawn table turns a time into a spawn rate, a monster index and a health buff.
 * Tables are built in code as lists of keyframes, and values between two keyframes are
 * interpolated. The random draw is scripted before each selection, so the index is predictable,
 * and the count of unused draws shows whether one was made.
 */
#include "game/foundations/blueprints/MonsterSpawnTable.hpp"

#include "support/EngineTest.hpp"

using engine::Random;
using Nocthar::MonsterSpawnTable;

namespace {
MonsterSpawnTable Rates(std::initializer_list<std::pair<float, float>> keys) {
    MonsterSpawnTable table;
    for (auto [t, rate] : keys) table.spawnRateKeyframes.push_back({t, rate});
    return table;
}

// Appends without sorting, so callers add keyframes by rising time.
void AddChances(MonsterSpawnTable& table, float t, std::vector<float> chances) {
    table.spawnChanceKeyframes.push_back({t, std::move(chances)});
}
void AddBuffs(MonsterSpawnTable& table, float t, std::vector<float> buffs) {
    table.hpMultiplierKeyframes.push_back({t, std::move(buffs)});
}
}  // namespace

class MonsterSpawnTableTest : public testing_support::EngineTest {};

TEST_F(MonsterSpawnTableTest, SpawnRateInterpolatesTheSegmentEndingAtOrAfterTheTime) {
    struct Case {
        float t, rate;
    };
    // At 0.25 the rate is 1 + 0.25 * (5 - 1) = 2. Past the last keyframe it is 0, not the last
    // value held.
    const auto simple = Rates({{0, 1}, {1, 5}});
    for (const Case c : {Case{0, 1}, Case{0.5f, 3}, Case{1, 5}, Case{1.2f, 0}, Case{0.25f, 2}})
        EXPECT_FLOAT_EQ(simple.GetSpawnRate(c.t), c.rate) << c.t;

    // Time 0.25 lies halfway through the first segment, from 1 to 2, hence 1.5.
    const auto plateau = Rates({{0, 1}, {0.5f, 2}, {1, 2}});
    EXPECT_FLOAT_EQ(plateau.GetSpawnRate(0.5f), 2);
    EXPECT_FLOAT_EQ(plateau.GetSpawnRate(0.75f), 2);
    EXPECT_FLOAT_EQ(plateau.GetSpawnRate(0.25f), 1.5f);
}

TEST_F(MonsterSpawnTableTest, TheDrawWalksTheInterpolatedWeights) {
    MonsterSpawnTable table;
    AddChances(table, 0, {1, 0});
    AddChances(table, 1, {0, 1});
    AddBuffs(table, 0, {0, 0});
    AddBuffs(table, 1, {0, 0});
    struct Case {
        float draw;
        int index;
    };
    // At t = 0.25 the weights are 0.75 and 0.25.
    for (const Case c : {Case{0, 0}, Case{0.74f, 0}, Case{0.75f, 1}, Case{0.99f, 1}}) {
        // Each selection uses up one draw, so it is scripted again for the second method; both
        // must pick the same index.
        Random::Script({c.draw});
        EXPECT_EQ(table.SelectMonster(0.25f), c.index) << c.draw;
        Random::Script({c.draw});
        EXPECT_EQ(table.SelectMonsterWithHPMultiplier(0.25f).first, c.index) << c.draw;
    }
    // The first keyframe's weights at t = 0.
    Random::Script({0.99f});
    EXPECT_EQ(table.SelectMonster(0.0f), 0);
    // The draw is used up even at the first keyframe.
    EXPECT_EQ(Random::ScriptedRemaining(), 0u);
}

TEST_F(MonsterSpawnTableTest, WeightsAboveOneLeaveLaterIndexesRarer) {
    MonsterSpawnTable table;
    // The weights sum to 1.2. Index 0 takes draws below 0.6, which leaves index 1 only the rest up
    // to 1.
    AddChances(table, 0, {0.6f, 0.6f});
    AddChances(table, 1, {0.6f, 0.6f});
    for (auto [draw, index] : {std::pair{0.59f, 0}, std::pair{0.6f, 1}, std::pair{1.0f, 1}}) {
        Random::Script({draw});
        EXPECT_EQ(table.SelectMonster(0.5f), index) << draw;
    }
}

TEST_F(MonsterSpawnTableTest, ExhaustedWeightsGiveNoMonsterAndNoBuff) {
    MonsterSpawnTable table;
    AddChances(table, 0, {1, 0});
    AddChances(table, 1, {0, 1});
    AddBuffs(table, 0, {0.5f, 0.5f});
    AddBuffs(table, 1, {0.5f, 0.5f});
    for (float t : {0.0f, 0.25f, 1.0f}) {
        // The draw must be below the running sum to pick an index, so 1.0 matches none.
        Random::Script({1.0f});  // the weights sum to exactly 1
        EXPECT_EQ(table.SelectMonsterWithHPMultiplier(t), (std::pair<int32_t, float>{-1, 0.0f})) << t;
        Random::Script({1.0f});
        EXPECT_EQ(table.SelectMonster(t), -1) << t;
    }
}

TEST_F(MonsterSpawnTableTest, HealthBuffsInterpolatePerMonster) {
    MonsterSpawnTable table;
    AddChances(table, 0, {0.5f, 0.5f});
    AddChances(table, 1, {0.5f, 0.5f});
    AddBuffs(table, 0, {0, 0});
    AddBuffs(table, 1, {1, 2});
    // One draw for each of the two calls. Halfway, the buffs are 0.5 and 1.0.
    Random::Script({0.25f, 0.75f});
    EXPECT_EQ(table.SelectMonsterWithHPMultiplier(0.5f), (std::pair<int32_t, float>{0, 0.5f}));
    EXPECT_EQ(table.SelectMonsterWithHPMultiplier(0.5f), (std::pair<int32_t, float>{1, 1.0f}));
    // At t = 0 the first health keyframe's buffs are read directly.
    table.hpMultiplierKeyframes[0].healthBuffs = {0.3f, 0.7f};
    Random::Script({0.75f});
    EXPECT_EQ(table.SelectMonsterWithHPMultiplier(0.0f), (std::pair<int32_t, float>{1, 0.7f}));
}

TEST_F(MonsterSpawnTableTest, HealthKeyframesEndingEarlyGiveNoMonsterAfterwards) {
    MonsterSpawnTable table;
    AddChances(table, 0, {1});
    AddChances(table, 1, {1});
    AddBuffs(table, 0, {0});
    AddBuffs(table, 0.8f, {1});
    Random::Script({0.5f, 0.5f});
    EXPECT_EQ(table.SelectMonsterWithHPMultiplier(0.8f), (std::pair<int32_t, float>{0, 1.0f}));
    // The chances still reach to 1, but the last health keyframe is at 0.8, so no monster is
    // given.
    EXPECT_EQ(table.SelectMonsterWithHPMultiplier(0.9f), (std::pair<int32_t, float>{-1, 0.0f}));
    // Beyond every chance keyframe there is no draw to make.
    Random::Script({0.5f});
    EXPECT_EQ(table.SelectMonsterWithHPMultiplier(1.5f), (std::pair<int32_t, float>{-1, 0.0f}));
    // The draw is still there, so the method returned before asking for a random number.
    EXPECT_EQ(Random::ScriptedRemaining(), 1u);
}
