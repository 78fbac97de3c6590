/*
 * Counts damage values in use, which decides whether the damage upgrade can be offered, and names
 * the kind.
 */
#include "game/abilities/values/UpgradeableDamage.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableDamage::RegisterInUse() {
    // A second call for one value counts it twice.
    if (abilityManager) abilityManager->SetDamageUpgradeablesCount(abilityManager->DamageUpgradeablesCount() + 1);
}

const std::string& UpgradeableDamage::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Damage");
}

}  // namespace Nocthar
