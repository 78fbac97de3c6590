/*
 * Offers more projectiles only while a step is left in the list and some projectile count is
 * registered as in use.
 */
#include "game/abilities/passives/ProjectileCountUpgradeAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ProjectileCountUpgradeAbility);

bool ProjectileCountUpgradeAbility::RequirementsMet() {
    return IntUpgradeAbility<UpgradeableProjectileCount>::RequirementsMet() && abilityManager &&
           abilityManager->ProjectileCountUpgradeablesCount() > 0;
}

}  // namespace Nocthar
