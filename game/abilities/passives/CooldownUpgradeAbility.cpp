/*
 * Gates the cooldown upgrade on a step left and a weapon cooldown in use, and refuses steps that
 * would end a cooldown.
 */
#include "game/abilities/passives/CooldownUpgradeAbility.hpp"

#include <string>

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(CooldownUpgradeAbility);

bool CooldownUpgradeAbility::RequirementsMet() {
    return FloatUpgradeAbility<UpgradeableWeaponCooldown>::RequirementsMet() && abilityManager &&
           abilityManager->WeaponCooldownUpgradeablesCount() > 0;
}

void CooldownUpgradeAbility::Reflect(engine::Reflector& r) {
    FloatUpgradeAbility<UpgradeableWeaponCooldown>::Reflect(r);
    if (!r.Reading()) return;
    // A step of -0.5 turns 2 into 1, but -1 turns it into 0; the negated test also refuses NaN.
    for (size_t i = 0; i < upgrades.size(); ++i)
        if (!(upgrades[i] > -1))
            r.Fail(("upgrades[" + std::to_string(i) + "]").c_str(),
                   "must be above -1 (a cooldown must stay above 0), got " + std::to_string(upgrades[i]));
}

}  // namespace Nocthar
