#include "game/foundations/blueprints/monsters/RangedMonsterBlueprint.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(RangedMonsterBlueprint);

void RangedMonsterBlueprint::Reflect(engine::Reflector& r) {
    MonsterBlueprint::Reflect(r);
    r("projectilePrefab", projectilePrefab);
    r("targetLayer", targetLayer);
    r("projectileSpeed", projectileSpeed);
    r("range", range);
    r("timeAllowedOutsideRange", timeAllowedOutsideRange);
}

}  // namespace Nocthar
