#include "game/foundations/helpers/DescriptionUtils.hpp"

#include "engine/localization/CultureInfo.hpp"

namespace Nocthar {

std::string DescriptionUtils::GetUpgradeDescription(const std::string& upgradeName, float upgrade) {
    // The product stays a 32-bit float: 0.15f x 100 is a hair above 15, which the
    // seven significant digits drop.
    const float percent = upgrade * 100.0f;
    std::string text = upgradeName + ": ";
    if (upgrade > 0) text += "+";
    text += engine::CultureInfo::Current().FormatGeneral(percent);
    text += "%\n";
    return text;
}

std::string DescriptionUtils::GetUpgradeDescription(const std::string& upgradeName, int upgrade) {
    std::string text = upgradeName + ": ";
    if (upgrade > 0) text += "+";
    text += std::to_string(upgrade);
    text += "\n";
    return text;
}

}  // namespace Nocthar
