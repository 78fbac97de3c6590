/*
 * Counts weapon cooldown values in use and gives them their localized name.
 */
#include "game/abilities/values/UpgradeableWeaponCooldown.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

// Raises the count by one per call, so it belongs once to each value taken, after Register.
void UpgradeableWeaponCooldown::RegisterInUse() {
    if (abilityManager) abilityManager->SetWeaponCooldownUpgradeablesCount(abilityManager->WeaponCooldownUpgradeablesCount() + 1);
}

const std::string& UpgradeableWeaponCooldown::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Weapon Cooldown");
}

}  // namespace Nocthar
