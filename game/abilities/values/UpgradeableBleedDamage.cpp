/*
 * Ties bleed damage to its own in-use counter on the manager and to its localized name.
 */
#include "game/abilities/values/UpgradeableBleedDamage.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableBleedDamage::RegisterInUse() {
    // Without a manager nothing is counted; repeated calls count again.
    if (abilityManager) abilityManager->SetBleedDamageUpgradeablesCount(abilityManager->BleedDamageUpgradeablesCount() + 1);
}

const std::string& UpgradeableBleedDamage::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Bleed Damage");
}

}  // namespace Nocthar
