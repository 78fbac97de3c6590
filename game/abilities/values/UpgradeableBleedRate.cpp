/*
 * Keeps bleed rate on an in-use counter of its own and looks up its localized name.
 */
#include "game/abilities/values/UpgradeableBleedRate.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableBleedRate::RegisterInUse() {
    // Nothing is counted unless the manager is set before this call.
    if (abilityManager) abilityManager->SetBleedRateUpgradeablesCount(abilityManager->BleedRateUpgradeablesCount() + 1);
}

const std::string& UpgradeableBleedRate::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Bleed Rate");
}

}  // namespace Nocthar
