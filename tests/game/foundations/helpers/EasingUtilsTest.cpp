/*
 * Checks easing curves against worked values, at their two ends and, for the bounce, at peaks and
 * touchdowns. The curves are plain functions of a progress value, some with a second argument for
 * overshoot or height, so the tests need no engine fixture.
 */
#include "game/foundations/helpers/EasingUtils.hpp"

#include <functional>

#include <gtest/gtest.h>

using Nocthar::EasingUtils;

TEST(EasingUtilsTest, CurvesHitTheirKnownValues) {
    struct Case {
        const char* name;
        // Holds plain functions and lambdas alike, since the back and arc curves need their second
        // argument bound first.
        std::function<float(float)> f;
        float x, expected;
    };
    const float c = 1.70158f;
    // The power curves follow from 0.5: squared it is 0.25, to the sixth power 0.015625, and the
    // "out" forms give 1 minus that. With the same c the back curves mirror each other, 0.0876975
    // above 1 and below 0. Input beyond 1 is not clamped: 2 gives 4.
    const Case cases[] = {
        {"EaseInQuad", EasingUtils::EaseInQuad, 0.5f, 0.25f},
        {"EaseOutQuad", EasingUtils::EaseOutQuad, 0.5f, 0.75f},
        {"EaseInQuart", EasingUtils::EaseInQuart, 0.5f, 0.0625f},
        {"EaseOutQuart", EasingUtils::EaseOutQuart, 0.5f, 0.9375f},
        {"EaseIn6", EasingUtils::EaseIn6, 0.5f, 0.015625f},
        {"EaseOut6", EasingUtils::EaseOut6, 0.5f, 0.984375f},
        {"EaseOutBack mid", [c](float x) { return EasingUtils::EaseOutBack(x, c); }, 0.5f, 1.0876975f},
        {"EaseInBack mid", [c](float x) { return EasingUtils::EaseInBack(x, c); }, 0.5f, -0.0876975f},
        {"Arc peak", [](float x) { return EasingUtils::Arc(x, 2); }, 0.5f, 2},
        {"Arc start", [](float x) { return EasingUtils::Arc(x, 2); }, 0, 0},
        {"Arc end", [](float x) { return EasingUtils::Arc(x, 2); }, 1, 0},
        {"unclamped", EasingUtils::EaseInQuad, 2, 4},
    };
    for (const Case& k : cases) EXPECT_NEAR(k.f(k.x), k.expected, 1e-6f) << k.name;
}

TEST(EasingUtilsTest, EveryCurveRunsFromZeroToOne) {
    for (auto f : {EasingUtils::EaseInQuad, EasingUtils::EaseOutQuad, EasingUtils::EaseInQuart, EasingUtils::EaseOutQuart,
                   EasingUtils::EaseIn6, EasingUtils::EaseOut6}) {
        EXPECT_FLOAT_EQ(f(0), 0);
        EXPECT_FLOAT_EQ(f(1), 1);
    }
    // The overshoot shapes the middle of the curve, while the ends must stay at 0 and 1 for
    // different values of c.
    for (float c : {0.5f, 1.70158f, 3.0f}) {
        EXPECT_FLOAT_EQ(EasingUtils::EaseOutBack(0, c), 0);
        EXPECT_FLOAT_EQ(EasingUtils::EaseOutBack(1, c), 1);
        EXPECT_FLOAT_EQ(EasingUtils::EaseInBack(0, c), 0);
        EXPECT_FLOAT_EQ(EasingUtils::EaseInBack(1, c), 1);
    }
}

TEST(EasingUtilsTest, BounceHopsFallAndTouchDownBetween) {
    struct Case {
        float x, expected;
    };
    // Four hops span 0 to 0.5, 0.75, 0.875 and 1. Each peaks halfway, at 1, 0.4, 0.1 and 0.02 of
    // the height, and returns to 0 between.
    for (const Case k : {Case{0.25f, 1}, Case{0.625f, 0.4f}, Case{0.8125f, 0.1f}, Case{0.9375f, 0.02f}, Case{0, 0},
                         Case{0.5f, 0}, Case{0.75f, 0}, Case{0.875f, 0}, Case{1, 0}})
        EXPECT_NEAR(EasingUtils::Bounce(k.x, 1), k.expected, 1e-6f) << k.x;
    EXPECT_NEAR(EasingUtils::Bounce(0.25f, 3), 3, 1e-6f);
    // The height scales later hops as well: 0.4 x 3 = 1.2.
    EXPECT_NEAR(EasingUtils::Bounce(0.625f, 3), 1.2f, 1e-6f);
}
