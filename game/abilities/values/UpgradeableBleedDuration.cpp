#include "game/abilities/values/UpgradeableBleedDuration.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableBleedDuration::RegisterInUse() {
    if (abilityManager) abilityManager->SetBleedDurationUpgradeablesCount(abilityManager->BleedDurationUpgradeablesCount() + 1);
}

std::string UpgradeableBleedDuration::UpgradeName() const {
    return engine::LocalizationSettings::GetLocalizedString("Upgradeable Values", "Bleed Duration");
}

}  // namespace Nocthar
