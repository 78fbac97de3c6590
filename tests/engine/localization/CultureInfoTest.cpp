#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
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

namespace {
// The digits a number is rounded from, found the plain way: printf's "%.*g" at one
// precision after another until the C library reads the text back as the value.
template <class T>
std::string PlainShortest(T value, int maxDigits) {
    char buf[64];
    for (int p = 1; p <= maxDigits; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(value));
        const T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(buf, nullptr))
                                                : static_cast<T>(std::strtod(buf, nullptr));
        if (back == value) break;
    }
    return buf;
}

// A "%g" text written out with the given decimals, enough for all its digits, so that
// nothing rounds: what the fixed form must show for it.
std::string WrittenOut(const std::string& text, int decimals) {
    const bool negative = text[0] == '-';
    std::string mantissa = negative ? text.substr(1) : text;
    int exponent = 0;
    if (const auto e = mantissa.find('e'); e != std::string::npos) {
        exponent = std::atoi(mantissa.c_str() + e + 1);
        mantissa.resize(e);
    }
    std::string digits = mantissa;
    int point = static_cast<int>(mantissa.size());
    if (const auto dot = mantissa.find('.'); dot != std::string::npos) {
        digits.erase(dot, 1);
        point = static_cast<int>(dot);
    }
    point += exponent;
    while (point <= 0) {
        digits.insert(digits.begin(), '0');
        ++point;
    }
    while (static_cast<int>(digits.size()) < point + decimals) digits.push_back('0');
    std::string whole = digits.substr(0, static_cast<size_t>(point));
    whole = whole.find_first_not_of('0') == std::string::npos ? "0" : whole.substr(whole.find_first_not_of('0'));
    const std::string fraction = digits.substr(static_cast<size_t>(point), static_cast<size_t>(decimals));
    const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    return (negative && !zero ? "-" : "") + whole + "." + fraction;
}

// Edge values of a floating type: powers of two and their neighbours (where the gap
// below is half the gap above), the ends of the range, and some that are famous.
template <class T>
std::vector<T> EdgeValues() {
    std::vector<T> v = {T(0.1), T(2.675), T(12.5), T(1), T(16777216), T(16777218), T(123456789), T(1e10),
                        std::numeric_limits<T>::min(), std::numeric_limits<T>::denorm_min()};
    for (int k = -40; k <= 40; k += 3) {
        const T p = std::ldexp(T(1), k);
        for (const T x : {p, std::nextafter(p, T(0)), std::nextafter(p, T(2) * p)}) {
            v.push_back(x);
            v.push_back(-x);
        }
    }
    return v;
}
}  // namespace

// The fixed form with enough decimals shows every digit a number is rounded from: they
// must be those of the plain search, for damage-like numbers, edge values and a sweep
// of bit patterns over the whole range.
TEST(CultureInfoTest, NumbersRoundFromTheFewestDigitsThatReadBack) {
    std::vector<float> floats = EdgeValues<float>();
    floats.push_back(std::numeric_limits<float>::max());
    uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1664525u + 1013904223u;
        floats.push_back(static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2000.0f);
        uint32_t bits = state & 0x7fffffffu;
        if ((bits >> 23) == 0xff) bits &= 0x7f7fffffu;  // no infinity or NaN
        float f;
        std::memcpy(&f, &bits, sizeof f);
        floats.push_back(i % 2 ? f : -f);
    }
    constexpr int FLOAT_DECIMALS = 60;
    for (const float f : floats)
        ASSERT_EQ(CultureInfo::English().FormatFixed(f, FLOAT_DECIMALS), WrittenOut(PlainShortest(f, 9), FLOAT_DECIMALS))
            << "float " << PlainShortest(f, 9);

    std::vector<double> doubles = EdgeValues<double>();
    for (int i = 0; i < 2000; ++i) {
        state = state * 1664525u + 1013904223u;
        const double u = static_cast<double>(state) / 4294967296.0;
        doubles.push_back((i % 2 ? 1 : -1) * std::pow(10.0, u * 40 - 20) * (1 + u / 3));
    }
    constexpr int DOUBLE_DECIMALS = 80;
    for (const double d : doubles)
        ASSERT_EQ(CultureInfo::English().FormatFixed(d, DOUBLE_DECIMALS), WrittenOut(PlainShortest(d, 17), DOUBLE_DECIMALS))
            << "double " << PlainShortest(d, 17);
}
