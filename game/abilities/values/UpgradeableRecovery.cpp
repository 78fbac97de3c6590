/*
 * Supplies the recovery kind's localized name and its entry in the manager's in-use tally.
 */
#include "game/abilities/values/UpgradeableRecovery.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

// Needs Register first: without a manager the call counts nothing.
void UpgradeableRecovery::RegisterInUse() {
    if (abilityManager) abilityManager->SetRecoveryUpgradeablesCount(abilityManager->RecoveryUpgradeablesCount() + 1);
}

const std::string& UpgradeableRecovery::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Recovery");
}

}  // namespace Nocthar
