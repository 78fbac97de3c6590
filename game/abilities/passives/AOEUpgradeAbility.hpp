#pragma once
// Raises the area of every weapon and of the player at once, pick by pick; offered
// while some value of its kind is in use.
#include "game/abilities/passives/StatUpgradeAbility.hpp"
#include "game/abilities/values/UpgradeableAOE.hpp"

namespace Nocthar {

class AOEUpgradeAbility : public FloatUpgradeAbility<UpgradeableAOE> {
public:
    bool RequirementsMet() override;
};

}  // namespace Nocthar
