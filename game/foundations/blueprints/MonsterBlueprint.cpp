#include "game/foundations/blueprints/MonsterBlueprint.hpp"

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

}  // namespace Nocthar
