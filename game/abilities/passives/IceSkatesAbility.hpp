#pragma once
// Raises the movement speed of every weapon and of the player at once, pick by pick; offered
// while some value of its kind is in use.
#include "game/abilities/passives/StatUpgradeAbility.hpp"
#include "game/abilities/values/UpgradeableMovementSpeed.hpp"

namespace Nocthar {

class IceSkatesAbility : public FloatUpgradeAbility<UpgradeableMovementSpeed> {
public:
    bool RequirementsMet() override;
    // The player moves at the raised speed at once.
    void Select() override;
};

}  // namespace Nocthar
