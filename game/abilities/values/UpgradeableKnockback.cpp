/*
 * Counts knockback values in use, on which the offer of the knockback upgrade depends, and names
 * the kind.
 */
#include "game/abilities/values/UpgradeableKnockback.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableKnockback::RegisterInUse() {
    // Adds one per call, even for a value already counted.
    if (abilityManager) abilityManager->SetKnockbackUpgradeablesCount(abilityManager->KnockbackUpgradeablesCount() + 1);
}

const std::string& UpgradeableKnockback::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Knockback");
}

}  // namespace Nocthar
