/*
 * Adds recovery chance values to the manager's in-use tally and gives them their localized name.
 */
#include "game/abilities/values/UpgradeableRecoveryChance.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

// Keeps no record of having run: a second call counts the same value twice.
void UpgradeableRecoveryChance::RegisterInUse() {
    if (abilityManager) abilityManager->SetRecoveryChanceUpgradeablesCount(abilityManager->RecoveryChanceUpgradeablesCount() + 1);
}

const std::string& UpgradeableRecoveryChance::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Recovery Chance");
}

}  // namespace Nocthar
