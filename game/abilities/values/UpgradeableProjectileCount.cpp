#include "game/abilities/values/UpgradeableProjectileCount.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/foundations/helpers/DescriptionUtils.hpp"

namespace Nocthar {

int32_t UpgradeableProjectileCount::Value() const { return value * projectilesPer; }

void UpgradeableProjectileCount::RegisterInUse() {
    if (abilityManager) abilityManager->SetProjectileCountUpgradeablesCount(abilityManager->ProjectileCountUpgradeablesCount() + 1);
}

std::string UpgradeableProjectileCount::GetUpgradeDescription() const {
    // The zero test looks at the step itself, the text at what it adds.
    const int32_t* step = NextStep();
    if (!step || *step == 0) return {};
    return DescriptionUtils::GetUpgradeDescription(UpgradeName(), static_cast<int>(projectilesPer * *step));
}

void UpgradeableProjectileCount::Reflect(engine::Reflector& r) {
    UpgradeableInt::Reflect(r);
    r("projectilesPer", projectilesPer);
}

std::string UpgradeableProjectileCount::UpgradeName() const {
    return engine::LocalizationSettings::GetLocalizedString("Upgradeable Values", "Projectile Count");
}

}  // namespace Nocthar
