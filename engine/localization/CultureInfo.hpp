#pragma once
// Number formatting of a culture: the decimal and group separators.
//   FormatN0(1234.5)  en "1,235"  de "1.235"   (rounded half away from zero, grouped)
//   FormatGeneral(12.5f) en "12.5"  de "12,5"  (at most 7 significant digits, trailing
//                                               zeros dropped, exponent from 1E+07)
//   FormatFixed(7.25, 2) en "7.25"  de "7,25"  (the "0.00" form)
#include <string>

namespace engine {

class CultureInfo {
public:
    CultureInfo(std::string name, char decimalSeparator, char groupSeparator)
        : name_(std::move(name)), decimalSeparator_(decimalSeparator), groupSeparator_(groupSeparator) {}

    const std::string& Name() const { return name_; }
    char DecimalSeparator() const { return decimalSeparator_; }
    char GroupSeparator() const { return groupSeparator_; }

    std::string FormatN0(double value) const;
    std::string FormatGeneral(float value) const;
    std::string FormatFixed(double value, int decimals) const;

    static const CultureInfo& English();
    static const CultureInfo& German();
    // By locale code ("en", "de", "de-DE" ...); English for an unknown one.
    static const CultureInfo& ForLocale(const std::string& code);
    // The culture of the selected locale.
    static const CultureInfo& Current();

private:
    std::string name_;
    char decimalSeparator_;
    char groupSeparator_;
};

}  // namespace engine
