#pragma once
// Raises the armor of every weapon and of the player at once, pick by pick; offered
// while some value of its kind is in use.
#include "game/abilities/passives/StatUpgradeAbility.hpp"
#include "game/abilities/values/UpgradeableArmor.hpp"

namespace Nocthar {

class ArmorUpgradeAbility : public IntUpgradeAbility<UpgradeableArmor> {
public:
    bool RequirementsMet() override;
};

}  // namespace Nocthar
