/*
 * Makes the knockback upgrade available only with a manager set, a step left in the list and a
 * knockback value in use.
 */
#include "game/abilities/passives/KnockbackUpgradeAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(KnockbackUpgradeAbility);

bool KnockbackUpgradeAbility::RequirementsMet() {
    return FloatUpgradeAbility<UpgradeableKnockback>::RequirementsMet() && abilityManager &&
           abilityManager->KnockbackUpgradeablesCount() > 0;
}

}  // namespace Nocthar
