/*
 * Registers the melee monster kind and reflects its one extra field after the shared stats.
 */
#include "game/foundations/blueprints/monsters/MeleeMonsterBlueprint.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(MeleeMonsterBlueprint);

void MeleeMonsterBlueprint::Reflect(engine::Reflector& r) {
    MonsterBlueprint::Reflect(r);
    r("meleeLayer", meleeLayer);
}

}  // namespace Nocthar
