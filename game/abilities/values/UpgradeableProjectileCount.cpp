/*
 * Stores a count in units that each stand for projectilesPer projectiles. Steps change the stored
 * number, while Value and the card text give real projectiles.
 */
#include "game/abilities/values/UpgradeableProjectileCount.hpp"

#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/foundations/helpers/DescriptionUtils.hpp"

namespace Nocthar {

// With 2 stored and projectilesPer 3 this returns 6; the stored 2 stays unscaled, so later steps
// still add whole units.
int32_t UpgradeableProjectileCount::Value() const { return value * projectilesPer; }

void UpgradeableProjectileCount::RegisterInUse() {
    if (abilityManager) abilityManager->SetProjectileCountUpgradeablesCount(abilityManager->ProjectileCountUpgradeablesCount() + 1);
}

std::string UpgradeableProjectileCount::GetUpgradeDescription() const {
    std::string text;
    AppendUpgradeDescription(text);
    return text;
}

void UpgradeableProjectileCount::AppendUpgradeDescription(std::string& text) const {
    // The zero test looks at the step itself, the text at what it adds.
    const int32_t* step = NextStep();
    if (!step || *step == 0) return;
    // With projectilesPer 3, a step of 1 is shown as 3, matching the rise in Value.
    DescriptionUtils::AppendUpgradeDescription(text, UpgradeName(), static_cast<int>(projectilesPer * *step));
}

void UpgradeableProjectileCount::Reflect(engine::Reflector& r) {
    UpgradeableInt::Reflect(r);
    r("projectilesPer", projectilesPer);
}

const std::string& UpgradeableProjectileCount::UpgradeName() const {
    return engine::LocalizationSettings::LocalizedText("Upgradeable Values", "Projectile Count");
}

}  // namespace Nocthar
