#include "game/abilities/values/UpgradeableRecoveryCooldown.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableRecoveryCooldown::RegisterInUse() {
    if (abilityManager) abilityManager->SetRecoveryCooldownUpgradeablesCount(abilityManager->RecoveryCooldownUpgradeablesCount() + 1);
}

std::string UpgradeableRecoveryCooldown::UpgradeName() const {
    return engine::LocalizationSettings::GetLocalizedString("Upgradeable Values", "Recovery Cooldown");
}

}  // namespace Nocthar
