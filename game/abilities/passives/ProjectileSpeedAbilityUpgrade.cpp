/*
 * Allows the projectile speed upgrade only while a step remains and the manager counts at least
 * one projectile speed in use.
 */
#include "game/abilities/passives/ProjectileSpeedAbilityUpgrade.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ProjectileSpeedAbilityUpgrade);

bool ProjectileSpeedAbilityUpgrade::RequirementsMet() {
    return FloatUpgradeAbility<UpgradeableProjectileSpeed>::RequirementsMet() && abilityManager &&
           abilityManager->ProjectileSpeedUpgradeablesCount() > 0;
}

}  // namespace Nocthar
