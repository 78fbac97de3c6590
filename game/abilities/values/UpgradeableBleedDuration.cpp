/*
 * Ties bleed duration to its own in-use counter and to the name shown with its steps.
 */
#include "game/abilities/values/UpgradeableBleedDuration.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableBleedDuration::RegisterInUse() {
    // Adds one per call, with no check for a value already counted.
    if (abilityManager) abilityManager->SetBleedDurationUpgradeablesCount(abilityManager->BleedDurationUpgradeablesCount() + 1);
}

const std::string& UpgradeableBleedDuration::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Bleed Duration");
}

}  // namespace Nocthar
