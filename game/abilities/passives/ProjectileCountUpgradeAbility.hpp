#pragma once
// Raises the projectile count of every weapon and of the player at once, pick by pick; offered
// while some value of its kind is in use.
#include "game/abilities/passives/StatUpgradeAbility.hpp"
#include "game/abilities/values/UpgradeableProjectileCount.hpp"

namespace Nocthar {

class ProjectileCountUpgradeAbility : public IntUpgradeAbility<UpgradeableProjectileCount> {
public:
    bool RequirementsMet() override;
};

}  // namespace Nocthar
