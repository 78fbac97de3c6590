#include "game/abilities/passives/IceSkatesAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/battle/Character.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(IceSkatesAbility);

bool IceSkatesAbility::RequirementsMet() {
    return FloatUpgradeAbility<UpgradeableMovementSpeed>::RequirementsMet() && abilityManager &&
           abilityManager->MovementSpeedUpgradeablesCount() > 0;
}

void IceSkatesAbility::Select() {
    FloatUpgradeAbility<UpgradeableMovementSpeed>::Select();
    // A no-op until the character has made its movement speed; its own set-up
    // derives the drag from the value then.
    if (playerCharacter) playerCharacter->UpdateMoveSpeed();
}

}  // namespace Nocthar
