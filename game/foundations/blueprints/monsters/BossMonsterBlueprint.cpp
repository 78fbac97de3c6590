/*
 * Registers the boss kind and reflects its abilities, melee stats and chest after the shared ones.
 * It adds no checks, so the base Validate applies unchanged.
 */
#include "game/foundations/blueprints/monsters/BossMonsterBlueprint.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(BossMonsterBlueprint);

void BossMonsterBlueprint::Reflect(engine::Reflector& r) {
    MonsterBlueprint::Reflect(r);
    r("abilityPrefabs", abilityPrefabs);
    r("meleeLayer", meleeLayer);
    r("meleeDamage", meleeDamage);
    r("meleeKnockback", meleeKnockback);
    r("meleeAttackDelay", meleeAttackDelay);
    r("chestBlueprint", chestBlueprint);
}

}  // namespace Nocthar
