#pragma once
// Number formatting of a culture: the decimal and group separators.
//   FormatN0(1234.5)  en "1,235"  de "1.235"   (rounded half away from zero, grouped)
//   FormatGeneral(12.5f) en "12.5"  de "12,5"  (at most 7 significant digits, trailing
//                                               zeros dropped, exponent from 1E+07)
//   FormatFixed(7.25, 2) en "7.25"  de "7,25"  (the "0.00" form)
//   FormatPercent(0.9165, 1) en "91.7%"  de "91,7 %" (the "P1" form: x 100, rounded
//                                                 half away from zero, grouped; de
//                                                 with a no-break space)
#include <string>
#include <type_traits>

namespace engine {

class CultureInfo {
public:
    CultureInfo(std::string name, char decimalSeparator, char groupSeparator)
        : name_(std::move(name)), decimalSeparator_(decimalSeparator), groupSeparator_(groupSeparator) {}

    const std::string& Name() const { return name_; }
    char DecimalSeparator() const { return decimalSeparator_; }
    char GroupSeparator() const { return groupSeparator_; }

    // Any number; a 32-bit float is rounded from its own shortest decimal form (2.675f
    // is "2.675", not the double 2.67499995...).
    template <class T>
        requires std::is_arithmetic_v<T>
    std::string FormatN0(T value) const {
        // Whole numbers are written exactly: through a double, 64-bit ones above 2^53
        // would come out as a neighbour.
        if constexpr (std::is_integral_v<T>) {
            return GroupDigits(std::to_string(value));
        } else {
            return GroupDigits(Rounded(Shortest(value), 0));
        }
    }
    std::string FormatGeneral(float value) const;
    template <class T>
        requires std::is_arithmetic_v<T>
    std::string FormatFixed(T value, int decimals) const {
        return WithDecimalSeparator(Rounded(Shortest(value), decimals < 0 ? 0 : decimals));
    }

    template <class T>
        requires std::is_arithmetic_v<T>
    std::string FormatPercent(T value, int decimals) const {
        return PercentText(Rounded(Hundredfold(Shortest(value)), decimals < 0 ? 0 : decimals));
    }

    static const CultureInfo& English();
    static const CultureInfo& German();
    // By locale code ("en", "de", "de-DE" ...); English for an unknown one.
    static const CultureInfo& ForLocale(const std::string& code);
    // The culture of the selected locale.
    static const CultureInfo& Current();

private:
    // The shortest decimal text that reads back as the same value.
    static std::string Shortest(float value);
    static std::string Shortest(double value);
    template <class T>
    static std::string Shortest(T value) {
        if constexpr (std::is_same_v<T, float>) {
            return Shortest(static_cast<float>(value));
        } else {
            return Shortest(static_cast<double>(value));
        }
    }
    // Rounded half away from zero at the given decimals: "-1234.50".
    static std::string Rounded(const std::string& shortest, int decimals);
    // The decimal text times 100, by moving the point: no binary rounding on the way.
    static std::string Hundredfold(const std::string& shortest);
    std::string GroupDigits(std::string digits) const;
    // "-1234.5" as the culture writes a percentage: grouped, its separator, the sign.
    std::string PercentText(const std::string& rounded) const;
    std::string WithDecimalSeparator(std::string text) const;

    std::string name_;
    char decimalSeparator_;
    char groupSeparator_;
};

}  // namespace engine
