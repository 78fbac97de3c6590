/*
 * Registers durations in use on the manager's duration counter, separate from bleed duration, and
 * looks up the localized name.
 */
#include "game/abilities/values/UpgradeableDuration.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableDuration::RegisterInUse() {
    // Does nothing while the manager is null.
    if (abilityManager) abilityManager->SetDurationUpgradeablesCount(abilityManager->DurationUpgradeablesCount() + 1);
}

const std::string& UpgradeableDuration::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Duration");
}

}  // namespace Nocthar
