/*
 * Checks percent text in English and German, and a separate rounding function that sends halves to
 * the even neighbour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Rounding.hpp"
#include "engine/localization/CultureInfo.hpp"

using namespace engine;

TEST(PercentFormatTest, OneDecimalPercentPerCulture) {
    struct Case {
        double value;
        const char* en;
        const char* de;
    };
    // 5632 / 6144 is 0.91666..., shown as 91.7. For 0.9165 the exact half 91.65 goes up to 91.7,
    // where rounding to even would give 91.6. The bytes C2 A0 are a UTF-8 no-break space, which
    // German puts before the percent sign.
    const Case cases[] = {
        {5632.0 / 6144.0, "91.7%", "91,7\xC2\xA0%"},
        {0.5, "50.0%", "50,0\xC2\xA0%"},
        {0.9165, "91.7%", "91,7\xC2\xA0%"},  // the decimal value rounds, not its binary neighbour
        {0.00049, "0.0%", "0,0\xC2\xA0%"},
        {-0.25, "-25.0%", "-25,0\xC2\xA0%"},
        {12.3456, "1,234.6%", "1.234,6\xC2\xA0%"},
        {0, "0.0%", "0,0\xC2\xA0%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CultureInfo::English().FormatPercent(c.value, 1), c.en) << c.value;
        EXPECT_EQ(CultureInfo::German().FormatPercent(c.value, 1), c.de) << c.value;
    }
    EXPECT_EQ(CultureInfo::English().FormatPercent(0.917f, 1), "91.7%") << "a float rounds as written";
    EXPECT_EQ(CultureInfo::English().FormatPercent(1e-9, 1), "0.0%");
    EXPECT_EQ(CultureInfo::English().FormatPercent(std::nan(""), 1), "NaN");
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in, out;
    };
    // -0.5 may come back as negative zero, which compares equal to 0, so the sign of a zero result
    // is not checked.
    for (const Case c : {Case{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {44.49, 44},
                         {44.51, 45}, {59.5, 60}, {60.5, 60}, {7, 7}})
        EXPECT_EQ(RoundHalfToEven(c.in), c.out) << c.in;
    EXPECT_EQ(RoundHalfToEven(2.5f), 2.0f);
    // NaN is unequal to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(RoundHalfToEven(std::nan(""))));
    EXPECT_EQ(RoundHalfToEven(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}
