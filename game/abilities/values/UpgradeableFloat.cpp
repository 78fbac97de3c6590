/*
 * Applies float steps by multiplication and writes the text of the next one.
 */
#include "game/abilities/values/UpgradeableFloat.hpp"

#include "game/foundations/helpers/DescriptionUtils.hpp"

namespace Nocthar {

void UpgradeableFloat::Upgrade(float upgrade) {
    // Steps compound: 10 with two steps of 0.1 becomes 12.1, not 12. Set before OnChanged so
    // listeners read the new value.
    value = value * (1 + upgrade);
    OnChanged().Invoke();
}

std::string UpgradeableFloat::GetUpgradeDescription() const {
    std::string text;
    AppendUpgradeDescription(text);
    return text;
}

void UpgradeableFloat::AppendUpgradeDescription(std::string& text) const {
    const float* step = NextStep();
    if (!step || *step == 0) return;
    DescriptionUtils::AppendUpgradeDescription(text, UpgradeName(), *step);
}

}  // namespace Nocthar
