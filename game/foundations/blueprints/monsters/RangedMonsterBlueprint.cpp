/*
 * Registers the ranged monster kind and extends the shared reflection and checks with its
 * projectile settings.
 */
#include "game/foundations/blueprints/monsters/RangedMonsterBlueprint.hpp"

#include <string>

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

void RangedMonsterBlueprint::Validate(engine::AssetLoadContext& ctx) {
    // Keeps the movespeed and acceleration rules, which this override would otherwise drop.
    MonsterBlueprint::Validate(ctx);
    // The negated test also rejects NaN, which a plain comparison with 0 would let through.
    if (!(projectileSpeed > 0)) ctx.Fail("projectileSpeed", "must be above 0, got " + std::to_string(projectileSpeed));
}

}  // namespace Nocthar
