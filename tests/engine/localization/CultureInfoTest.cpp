#include <cstdint>
#include <gtest/gtest.h>

#include "engine/localization/CultureInfo.hpp"

using namespace engine;

struct N0Case {
    double value;
    const char* en;
    const char* de;
};

TEST(CultureInfoTest, N0RoundsHalfAwayFromZeroAndGroupsDigits) {
    const N0Case cases[] = {
        {1234, "1,234", "1.234"},
        {12.4, "12", "12"},
        {12.5, "13", "13"},
        {13.5, "14", "14"},
        {-2.5, "-3", "-3"},
        {-0.4, "0", "0"},
        {0, "0", "0"},
        {999.5, "1,000", "1.000"},
        {1234567.0, "1,234,567", "1.234.567"},
        {100, "100", "100"},
        {123456, "123,456", "123.456"},
        {static_cast<double>(1234.5f), "1,235", "1.235"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CultureInfo::English().FormatN0(c.value), c.en) << c.value;
        EXPECT_EQ(CultureInfo::German().FormatN0(c.value), c.de) << c.value;
    }
}

struct GeneralCase {
    float value;
    const char* en;
    const char* de;
};

TEST(CultureInfoTest, GeneralFormHasSevenSignificantDigits) {
    const GeneralCase cases[] = {
        {0.125f * 100.0f, "12.5", "12,5"},
        {0.15f * 100.0f, "15", "15"},  // slightly above 15 in 32-bit floats
        {-0.2f * 100.0f, "-20", "-20"},
        {10.0f, "10", "10"},
        {0.1f, "0.1", "0,1"},
        {1.0f / 3.0f, "0.3333333", "0,3333333"},
        {1234567.0f, "1234567", "1234567"},
        {12345678.0f, "1.234568E+07", "1,234568E+07"},
        {0.00001f, "1E-05", "1E-05"},
        {0.0f, "0", "0"},
        {-0.0f, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CultureInfo::English().FormatGeneral(c.value), c.en) << c.value;
        EXPECT_EQ(CultureInfo::German().FormatGeneral(c.value), c.de) << c.value;
    }
}

TEST(CultureInfoTest, FixedDecimals) {
    EXPECT_EQ(CultureInfo::English().FormatFixed(12.5, 2), "12.50");
    EXPECT_EQ(CultureInfo::German().FormatFixed(7.25, 2), "7,25");
    EXPECT_EQ(CultureInfo::English().FormatFixed(120, 2), "120.00");
    EXPECT_EQ(CultureInfo::English().FormatFixed(0.125, 2), "0.13");
    EXPECT_EQ(CultureInfo::English().FormatFixed(-0.001, 2), "0.00");
}

TEST(CultureInfoTest, FloatsRoundFromTheirOwnDigits) {
    EXPECT_EQ(CultureInfo::English().FormatFixed(2.675f, 2), "2.68");
    EXPECT_EQ(CultureInfo::German().FormatN0(12.5f), "13");
    EXPECT_EQ(CultureInfo::English().FormatN0(1234), "1,234");
    EXPECT_EQ(CultureInfo::English().FormatN0(-1234567), "-1,234,567");
    EXPECT_EQ(CultureInfo::English().FormatN0(1e21), "1,000,000,000,000,000,000,000");
}

TEST(CultureInfoTest, CultureByLocaleCode) {
    EXPECT_EQ(&CultureInfo::ForLocale("de"), &CultureInfo::German());
    EXPECT_EQ(&CultureInfo::ForLocale("de-DE"), &CultureInfo::German());
    EXPECT_EQ(&CultureInfo::ForLocale("en"), &CultureInfo::English());
    EXPECT_EQ(&CultureInfo::ForLocale("xx"), &CultureInfo::English());
}

TEST(CultureInfoTest, N0WritesWholeNumbersExactly) {
    // Beyond 2^53 a double cannot hold every integer.
    EXPECT_EQ(CultureInfo::English().FormatN0(int64_t{9007199254740993}), "9,007,199,254,740,993");
    EXPECT_EQ(CultureInfo::German().FormatN0(INT64_MIN), "-9.223.372.036.854.775.808");
    EXPECT_EQ(CultureInfo::English().FormatN0(UINT64_MAX), "18,446,744,073,709,551,615");
    EXPECT_EQ(CultureInfo::English().FormatN0(0), "0");
}
