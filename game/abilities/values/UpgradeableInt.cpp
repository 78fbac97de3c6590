/*
 * Applies int steps by addition and writes the text of the next one.
 */
#include "game/abilities/values/UpgradeableInt.hpp"

#include "game/foundations/helpers/DescriptionUtils.hpp"

namespace Nocthar {

void UpgradeableInt::Upgrade(int32_t upgrade) {
    // A step of 2 turns 5 into 7, and a negative step lowers it. Stored before OnChanged, so
    // listeners see the new number.
    value = value + upgrade;
    OnChanged().Invoke();
}

std::string UpgradeableInt::GetUpgradeDescription() const {
    std::string text;
    AppendUpgradeDescription(text);
    return text;
}

void UpgradeableInt::AppendUpgradeDescription(std::string& text) const {
    const int32_t* step = NextStep();
    if (!step || *step == 0) return;
    DescriptionUtils::AppendUpgradeDescription(text, UpgradeName(), static_cast<int>(*step));
}

}  // namespace Nocthar
