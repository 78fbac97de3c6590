/*
 * Counts armor values in use for the armor upgrade's requirements and names the kind on cards.
 */
#include "game/abilities/values/UpgradeableArmor.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableArmor::RegisterInUse() {
    // Each call adds one, so registering the same value twice counts two.
    if (abilityManager) abilityManager->SetArmorUpgradeablesCount(abilityManager->ArmorUpgradeablesCount() + 1);
}

const std::string& UpgradeableArmor::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Armor");
}

}  // namespace Nocthar
