/*
 * Counts area values in use, which the area upgrade checks before it is offered, and supplies
 * their localized name.
 */
#include "game/abilities/values/UpgradeableAOE.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableAOE::RegisterInUse() {
    // Skipped while no manager is set.
    if (abilityManager) abilityManager->SetAOEUpgradeablesCount(abilityManager->AOEUpgradeablesCount() + 1);
}

const std::string& UpgradeableAOE::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "AOE");
}

}  // namespace Nocthar
