/*
 * Names the stats that the monster kinds share to the reflector and checks the two that the drag
 * is worked out from. Kinds that override either method call this version first, then add their
 * own fields or checks.
 */
#include "game/foundations/blueprints/MonsterBlueprint.hpp"

#include <cmath>
#include <string>

namespace Nocthar {

void MonsterBlueprint::Reflect(engine::Reflector& r) {
    r("name", name);
    r("hp", hp);
    r("atk", atk);
    r("recovery", recovery);
    r("armor", armor);
    r("atkspeed", atkspeed);
    r("movespeed", movespeed);
    r("acceleration", acceleration);
    r("gemLootTable", gemLootTable);
    r("coinLootTable", coinLootTable);
    r("walkSpriteSequence", walkSpriteSequence);
    r("walkFrameTime", walkFrameTime);
}

void MonsterBlueprint::Validate(engine::AssetLoadContext& ctx) {
    // The finite test is needed because NaN and infinity pass the comparison. With a spread of
    // 0.1, a movespeed of 0.1 fails because a draw could reach 0, while 0.5 draws between 0.4 and
    // 0.6.
    if (!std::isfinite(movespeed) || movespeed <= SPEED_SPREAD)
        ctx.Fail("movespeed", "must be above " + std::to_string(SPEED_SPREAD) + " (each spawn draws within " +
                                  std::to_string(SPEED_SPREAD) + " of it, and the drag divides by its square), got " +
                                  std::to_string(movespeed));
    // Zero is allowed, unlike for movespeed, because acceleration is only the dividend of the
    // drag.
    if (!std::isfinite(acceleration) || acceleration < 0)
        ctx.Fail("acceleration", "must be a number of at least 0, got " + std::to_string(acceleration));
}

}  // namespace Nocthar
