/*
 * Counts this value in the ability manager's projectile speed tally and names it from the
 * localized texts; the stepping itself is inherited through UpgradeableFloat.
 */
#include "game/abilities/values/UpgradeableProjectileSpeed.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

void UpgradeableProjectileSpeed::RegisterInUse() {
    if (abilityManager) abilityManager->SetProjectileSpeedUpgradeablesCount(abilityManager->ProjectileSpeedUpgradeablesCount() + 1);
}

const std::string& UpgradeableProjectileSpeed::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Projectile Speed");
}

}  // namespace Nocthar
