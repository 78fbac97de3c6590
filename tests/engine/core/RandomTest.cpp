// The shared random source: inclusive float ranges, exclusive int ranges, the unit
// disc, seeding and scripting.
#include <set>

#include "engine/core/Random.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

class RandomTest : public testing_support::EngineTest {};

TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
    // The two extreme bit patterns are checked directly, since 10000 draws could easily miss both
    // exact ends.
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    Random::Seed(1);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST_F(RandomTest, IntRangeExcludesTheUpperBound) {
    Random::Seed(2);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // With 2000 draws over four values a gap is practically impossible, so equality shows that 0
    // and 3 are both reachable.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    // An empty or reversed range gives its lower bound: (5, 2) returns 5.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST_F(RandomTest, UnitDirectionIsNormalisedOrZero) {
    Random::Seed(3);
    for (int i = 0; i < 1000; ++i) EXPECT_NEAR(Random::UnitDirection().Magnitude(), 1.0f, 1e-5f);
    // The first vector, of length 0.000001, is too short to normalise and gives zero; the second
    // has length 0.5, so 0.3 / 0.5 = 0.6 and 0.4 / 0.5 = 0.8.
    Random::Script({Vector2{0.000001f, 0}, Vector2{0.3f, 0.4f}});
    EXPECT_EQ(Random::UnitDirection(), Vector2(0, 0));
    EXPECT_EQ(Random::UnitDirection(), Vector2(0.6f, 0.8f));
}

TEST_F(RandomTest, SeedRepeatsAndScriptOverrides) {
    Random::Seed(42);
    const float a = Random::Value();
    const int b = Random::Range(0, 1000);
    Random::Seed(42);
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
    // Scripted values come back in order, one a call, and are not held to the range asked for:
    // Range(0, 3) returns 7.
    Random::Script({0.25f, 7, 1.0f});
    EXPECT_EQ(Random::Value(), 0.25f);
    EXPECT_EQ(Random::Range(0, 3), 7);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Random::ScriptedRemaining(), 0u);
    Random::Script({3});
    EXPECT_THROW(Random::Value(), std::logic_error);  // a script of the wrong kind is a test bug
}
