/*
 * Counts movement speeds in use, which IceSkatesAbility needs above zero to be offered, and
 * supplies the localized name.
 */
#include "game/abilities/values/UpgradeableMovementSpeed.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableMovementSpeed::RegisterInUse() {
    // Left uncounted if no manager is set yet.
    if (abilityManager) abilityManager->SetMovementSpeedUpgradeablesCount(abilityManager->MovementSpeedUpgradeablesCount() + 1);
}

const std::string& UpgradeableMovementSpeed::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Movement Speed");
}

}  // namespace Nocthar
