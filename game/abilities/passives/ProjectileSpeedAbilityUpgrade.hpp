#pragma once
// Raises the projectile speed of every weapon and of the player at once, pick by pick; offered
// while some value of its kind is in use.
#include "game/abilities/passives/StatUpgradeAbility.hpp"
#include "game/abilities/values/UpgradeableProjectileSpeed.hpp"

namespace Nocthar {

class ProjectileSpeedAbilityUpgrade : public FloatUpgradeAbility<UpgradeableProjectileSpeed> {
public:
    bool RequirementsMet() override;
};

}  // namespace Nocthar
