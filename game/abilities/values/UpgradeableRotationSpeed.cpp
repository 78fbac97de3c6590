/*
 * Gives rotation speed values their localized name and their place in the manager's in-use tally.
 */
#include "game/abilities/values/UpgradeableRotationSpeed.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableRotationSpeed::RegisterInUse() {
    if (abilityManager) abilityManager->SetRotationSpeedUpgradeablesCount(abilityManager->RotationSpeedUpgradeablesCount() + 1);
}

// Answers from the localized texts, so a name stored through SetUpgradeName does not show here.
const std::string& UpgradeableRotationSpeed::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Rotation Speed");
}

}  // namespace Nocthar
