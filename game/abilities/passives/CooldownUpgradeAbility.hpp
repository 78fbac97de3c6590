#pragma once
// Raises the weapon cooldown of every weapon and of the player at once, pick by pick; offered
// while some value of its kind is in use.
#include "game/abilities/passives/StatUpgradeAbility.hpp"
#include "game/abilities/values/UpgradeableWeaponCooldown.hpp"

namespace Nocthar {

class CooldownUpgradeAbility : public FloatUpgradeAbility<UpgradeableWeaponCooldown> {
public:
    bool RequirementsMet() override;
    // A step of -1 or less would leave every weapon cooldown at 0 or below.
    void Reflect(engine::Reflector& r) override;
};

}  // namespace Nocthar
