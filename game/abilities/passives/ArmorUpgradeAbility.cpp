/*
 * Offers the armor upgrade only while its list has a step left and the manager counts some armor
 * value in use.
 */
#include "game/abilities/passives/ArmorUpgradeAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ArmorUpgradeAbility);

bool ArmorUpgradeAbility::RequirementsMet() {
    return IntUpgradeAbility<UpgradeableArmor>::RequirementsMet() && abilityManager &&
           abilityManager->ArmorUpgradeablesCount() > 0;
}

}  // namespace Nocthar
