/*
 * Tallies recovery cooldown values in use on the manager set by Register and fetches their display
 * name from the localized texts; with no manager set, nothing is counted.
 */
#include "game/abilities/values/UpgradeableRecoveryCooldown.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableRecoveryCooldown::RegisterInUse() {
    if (abilityManager) abilityManager->SetRecoveryCooldownUpgradeablesCount(abilityManager->RecoveryCooldownUpgradeablesCount() + 1);
}

const std::string& UpgradeableRecoveryCooldown::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Recovery Cooldown");
}

}  // namespace Nocthar
