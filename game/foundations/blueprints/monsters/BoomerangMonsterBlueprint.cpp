#include "game/foundations/blueprints/monsters/BoomerangMonsterBlueprint.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(BoomerangMonsterBlueprint);

void BoomerangMonsterBlueprint::Reflect(engine::Reflector& r) {
    MonsterBlueprint::Reflect(r);
    r("boomerangPrefab", boomerangPrefab);
    r("targetLayer", targetLayer);
    r("boomerangDamage", boomerangDamage);
    r("boomerangAttackSpeed", boomerangAttackSpeed);
    r("range", range);
    r("throwRange", throwRange);
    r("throwTime", throwTime);
}

}  // namespace Nocthar
