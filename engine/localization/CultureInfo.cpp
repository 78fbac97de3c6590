#include "engine/localization/CultureInfo.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

#include "engine/localization/LocalizationSettings.hpp"

namespace engine {

namespace {
// Significant digits of a decimal text ("-0.0120e+05" has 2): from the first nonzero
// digit to the last, before any exponent.
int SignificantDigits(const char* first, const char* last) {
    int count = 0, pendingZeros = 0;
    bool started = false;
    for (const char* c = first; c != last && *c != 'e' && *c != 'E'; ++c) {
        if (*c < '0' || *c > '9') continue;
        if (*c == '0') {
            if (started) ++pendingZeros;
            continue;
        }
        started = true;
        count += pendingZeros + 1;
        pendingZeros = 0;
    }
    return count;
}

// The fewest significant digits, in printf's "%.*g" form, that read back as the value
// (or the most digits when none do). Every damage number passes through here, so the
// search starts at the digits of the round-trip shortest form, below which no text
// reads back, and usually ends there; the conversions are the locale-free ones, which
// write and read exactly as printf and strtof/strtod in the "C" locale.
template <class T>
std::string ShortestDigits(T value, int maxDigits) {
    char buf[64];
    // Scientific: a large whole number in the plain form comes out with all its digits.
    const std::to_chars_result shortest = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    int p = std::clamp(SignificantDigits(buf, shortest.ptr), 1, maxDigits);
    char* end = buf;
    for (; p <= maxDigits; ++p) {
        end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, p).ptr;
        T back{};
        if (std::from_chars(buf, end, back).ec != std::errc{}) {
            // Out of range (an underflow, say): read as the C library reads it.
            const std::string text(buf, end);
            if constexpr (std::is_same_v<T, float>) {
                back = std::strtof(text.c_str(), nullptr);
            } else {
                back = std::strtod(text.c_str(), nullptr);
            }
        }
        if (back == value) break;
    }
    return std::string(buf, end);
}
}  // namespace

std::string CultureInfo::Shortest(double value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    return ShortestDigits(value, 17);
}

std::string CultureInfo::Shortest(float value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    return ShortestDigits(value, 9);
}

// Works on the decimal text, so that the value rounds as it is written.
std::string CultureInfo::Rounded(const std::string& shortest, int decimals) {
    if (shortest.empty() || (!std::isdigit(static_cast<unsigned char>(shortest.back())) && shortest.back() != '.'))
        return shortest;  // NaN, Infinity
    std::string text = shortest;
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.erase(0, 1);
    }
    std::string mantissa = text;
    int exponent = 0;
    const auto e = text.find_first_of("eE");
    if (e != std::string::npos) {
        mantissa = text.substr(0, e);
        exponent = std::atoi(text.c_str() + e + 1);
    }
    std::string digits;
    int pointPos = 0;  // digits before the decimal point
    const auto dot = mantissa.find('.');
    if (dot == std::string::npos) {
        digits = mantissa;
        pointPos = static_cast<int>(mantissa.size());
    } else {
        digits = mantissa.substr(0, dot) + mantissa.substr(dot + 1);
        pointPos = static_cast<int>(dot);
    }
    pointPos += exponent;
    // Pad so that the integer part and the wanted decimals (plus one) exist.
    while (pointPos <= 0) {
        digits.insert(digits.begin(), '0');
        ++pointPos;
    }
    while (static_cast<int>(digits.size()) < pointPos + decimals + 1) digits.push_back('0');
    const size_t keep = static_cast<size_t>(pointPos + decimals);
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    std::string intPart = digits.substr(0, static_cast<size_t>(pointPos));
    const std::string frac = digits.substr(static_cast<size_t>(pointPos));
    const auto firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    const bool zero = intPart == "0" && frac.find_first_not_of('0') == std::string::npos;
    // A value that rounds to zero shows no sign.
    return (negative && !zero ? "-" : "") + intPart + (decimals > 0 ? "." + frac : "");
}

std::string CultureInfo::Hundredfold(const std::string& shortest) {
    if (shortest.empty() || (!std::isdigit(static_cast<unsigned char>(shortest.back())) && shortest.back() != '.'))
        return shortest;  // NaN, Infinity
    const auto e = shortest.find_first_of("eE");
    if (e == std::string::npos) return shortest + "e2";
    return shortest.substr(0, e) + "e" + std::to_string(std::atoi(shortest.c_str() + e + 1) + 2);
}

std::string CultureInfo::GroupDigits(std::string digits) const {
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.back()))) return digits;
    const bool negative = digits[0] == '-';
    if (negative) digits.erase(0, 1);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(groupSeparator_);
        out.push_back(digits[static_cast<size_t>(i)]);
    }
    return negative ? "-" + out : out;
}

std::string CultureInfo::PercentText(const std::string& rounded) const {
    if (rounded.empty() || !std::isdigit(static_cast<unsigned char>(rounded.back()))) return rounded;  // NaN, Infinity
    const auto point = rounded.find('.');
    std::string text = GroupDigits(rounded.substr(0, point));
    if (point != std::string::npos) text += decimalSeparator_ + rounded.substr(point + 1);
    // German writes the sign apart, with a no-break space (U+00A0).
    return text + (decimalSeparator_ == ',' ? "\xC2\xA0%" : "%");
}

std::string CultureInfo::WithDecimalSeparator(std::string text) const {
    for (char& c : text)
        if (c == '.') c = decimalSeparator_;
    return text;
}

std::string CultureInfo::FormatGeneral(float value) const {
    const double v = static_cast<double>(value);
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7G", v);  // %G drops trailing zeros itself
    std::string text = buf;
    if (text == "-0") text = "0";
    for (char& c : text)
        if (c == '.') c = decimalSeparator_;
    return text;
}

const CultureInfo& CultureInfo::English() {
    static const CultureInfo c("en", '.', ',');
    return c;
}

const CultureInfo& CultureInfo::German() {
    static const CultureInfo c("de", ',', '.');
    return c;
}

const CultureInfo& CultureInfo::ForLocale(const std::string& code) {
    if (code == "de" || code.rfind("de-", 0) == 0 || code.rfind("de_", 0) == 0) return German();
    return English();
}

const CultureInfo& CultureInfo::Current() { return ForLocale(LocalizationSettings::SelectedLocale().code); }

}  // namespace engine
