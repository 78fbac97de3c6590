/*
 * Registers the throwing monster kind and reflects its throwable and range settings after the
 * shared stats, leaving validation to the base class.
 */
#include "game/foundations/blueprints/monsters/ThrowingMonsterBlueprint.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(ThrowingMonsterBlueprint);

void ThrowingMonsterBlueprint::Reflect(engine::Reflector& r) {
    MonsterBlueprint::Reflect(r);
    r("throwablePrefab", throwablePrefab);
    r("targetLayer", targetLayer);
    r("range", range);
    r("timeAllowedOutsideRange", timeAllowedOutsideRange);
}

}  // namespace Nocthar
