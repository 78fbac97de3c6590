/*
 * Keeps the damage upgrade off offer once its steps run out or while no damage value is counted as
 * in use.
 */
#include "game/abilities/passives/DamageUpgradeAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(DamageUpgradeAbility);

bool DamageUpgradeAbility::RequirementsMet() {
    return FloatUpgradeAbility<UpgradeableDamage>::RequirementsMet() && abilityManager &&
           abilityManager->DamageUpgradeablesCount() > 0;
}

}  // namespace Nocthar
