#pragma once
// Raises the knockback of every weapon and of the player at once, pick by pick; offered
// while some value of its kind is in use.
#include "game/abilities/passives/StatUpgradeAbility.hpp"
#include "game/abilities/values/UpgradeableKnockback.hpp"

namespace Nocthar {

class KnockbackUpgradeAbility : public FloatUpgradeAbility<UpgradeableKnockback> {
public:
    bool RequirementsMet() override;
};

}  // namespace Nocthar
