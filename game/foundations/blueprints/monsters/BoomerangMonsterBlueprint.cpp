/*
 * Registers the boomerang monster kind and extends the shared monster reflection and checks with
 * its throw settings.
 */
#include "game/foundations/blueprints/monsters/BoomerangMonsterBlueprint.hpp"

#include <string>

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

void BoomerangMonsterBlueprint::Validate(engine::AssetLoadContext& ctx) {
    // This override replaces the base check, so without the call movespeed and acceleration would
    // go unchecked.
    MonsterBlueprint::Validate(ctx);
    // Written as a negation so that NaN fails along with 0 and negative times.
    if (!(throwTime > 0))
        ctx.Fail("throwTime", "must be above 0 (each leg of a throw lasts it), got " + std::to_string(throwTime));
}

}  // namespace Nocthar
