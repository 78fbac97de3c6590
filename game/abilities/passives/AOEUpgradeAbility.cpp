/*
 * Offers the area upgrade only while a step is left and at least one area value counts as in use.
 */
#include "game/abilities/passives/AOEUpgradeAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(AOEUpgradeAbility);

bool AOEUpgradeAbility::RequirementsMet() {
    return FloatUpgradeAbility<UpgradeableAOE>::RequirementsMet() && abilityManager &&
           abilityManager->AOEUpgradeablesCount() > 0;
}

}  // namespace Nocthar
