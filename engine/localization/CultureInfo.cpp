#include "engine/localization/CultureInfo.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/localization/LocalizationSettings.hpp"

namespace engine {

std::string CultureInfo::Shortest(double value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buf[64];
    for (int p = 1; p <= 17; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

std::string CultureInfo::Shortest(float value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buf[64];
    for (int p = 1; p <= 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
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
