/*
 * Checks which movement values a monster blueprint accepts by setting fields in code and passing
 * them to Validate. Problems are collected in the load context, whose Ok and Errors give the
 * verdict.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Asset.hpp"
#include "game/foundations/blueprints/monsters/MeleeMonsterBlueprint.hpp"

using Nocthar::MeleeMonsterBlueprint;

namespace {
bool Accepted(float movespeed, float acceleration = 10) {
    MeleeMonsterBlueprint b;
    b.movespeed = movespeed;
    b.acceleration = acceleration;
    engine::AssetLoadContext ctx("monster.json");
    b.Validate(ctx);
    return ctx.Ok();
}
}  // namespace

// A speed at or near 0 would give an infinite drag; the draw spreads 0.1 either side.
TEST(MonsterBlueprintRulesTest, MovementSpeedMustStayClearOfZero) {
    struct Case {
        float movespeed;
        bool ok;
    };
    // The limit itself is refused: 0.1 fails and 0.11 passes. NaN needs its own case, since every
    // ordering comparison with it is false.
    for (const Case c : {Case{0, false}, Case{0.05f, false}, Case{0.1f, false}, Case{-2, false},
                         Case{std::numeric_limits<float>::quiet_NaN(), false},
                         Case{std::numeric_limits<float>::infinity(), false}, Case{0.11f, true}, Case{2, true}})
        EXPECT_EQ(Accepted(c.movespeed), c.ok) << c.movespeed;
}

TEST(MonsterBlueprintRulesTest, NegativeAccelerationIsRefusedWithItsField) {
    EXPECT_FALSE(Accepted(2, -1));
    EXPECT_TRUE(Accepted(2, 0));
    // Left at its defaults, the blueprint is refused for its speed, and with exactly one error.
    MeleeMonsterBlueprint b;
    engine::AssetLoadContext ctx("still.json");
    b.Validate(ctx);
    ASSERT_EQ(ctx.Errors().size(), 1u);
    EXPECT_NE(ctx.Errors()[0].find("still.json: movespeed: must be above"), std::string::npos) << ctx.Errors()[0];
}
