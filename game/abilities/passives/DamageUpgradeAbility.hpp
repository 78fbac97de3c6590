#pragma once
// Raises the damage of every weapon and of the player at once, pick by pick; offered
// while some value of its kind is in use.
#include "game/abilities/passives/StatUpgradeAbility.hpp"
#include "game/abilities/values/UpgradeableDamage.hpp"

namespace Nocthar {

class DamageUpgradeAbility : public FloatUpgradeAbility<UpgradeableDamage> {
public:
    bool RequirementsMet() override;
};

}  // namespace Nocthar
