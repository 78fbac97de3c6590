/*
 * Gives damage rate its own localized name while sharing a counter with fire rate.
 */
#include "game/abilities/values/UpgradeableDamageRate.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableDamageRate::RegisterInUse() {
    // A damage rate in use therefore raises what FireRateUpgradeablesCount returns.
    if (abilityManager) abilityManager->SetFireRateUpgradeablesCount(abilityManager->FireRateUpgradeablesCount() + 1);
}

const std::string& UpgradeableDamageRate::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Damage Rate");
}

}  // namespace Nocthar
