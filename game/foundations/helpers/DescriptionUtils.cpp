/*
 * Builds each line piece by piece at the end of the caller's string; the returning overloads start
 * from an empty string and pass it to the appending ones, so both routes give the same text for
 * the same number type.
 */
#include "game/foundations/helpers/DescriptionUtils.hpp"

#include <charconv>

#include "engine/localization/CultureInfo.hpp"

namespace Nocthar {

std::string DescriptionUtils::GetUpgradeDescription(const std::string& upgradeName, float upgrade) {
    std::string text;
    AppendUpgradeDescription(text, upgradeName, upgrade);
    return text;
}

std::string DescriptionUtils::GetUpgradeDescription(const std::string& upgradeName, int upgrade) {
    std::string text;
    AppendUpgradeDescription(text, upgradeName, upgrade);
    return text;
}

void DescriptionUtils::AppendUpgradeDescription(std::string& text, std::string_view upgradeName, float upgrade) {
    // The product stays a 32-bit float: 0.15f x 100 is a hair above 15, which the
    // seven significant digits drop.
    const float percent = upgrade * 100.0f;
    text += upgradeName;
    text += ": ";
    if (upgrade > 0) text += "+";
    text += engine::CultureInfo::Current().FormatGeneral(percent);
    text += "%\n";
}

void DescriptionUtils::AppendUpgradeDescription(std::string& text, std::string_view upgradeName, int upgrade) {
    text += upgradeName;
    text += ": ";
    if (upgrade > 0) text += "+";
    // The longest int, -2147483648, takes 11 characters, so to_chars always has room and its error
    // code needs no check.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, upgrade).ptr;
    text.append(digits, end);
    text += "\n";
}

}  // namespace Nocthar
