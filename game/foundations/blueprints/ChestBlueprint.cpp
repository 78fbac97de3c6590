/*
 * Names the chest's fields to the reflector; a field added to the class needs a line in Reflect to
 * be seen there.
 */
#include "game/foundations/blueprints/ChestBlueprint.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(ChestBlueprint);

void ChestBlueprint::Reflect(engine::Reflector& r) {
    r("abilityChest", abilityChest);
    r("closedChest", closedChest);
    r("openingChest", openingChest);
    r("openChest", openChest);
    r("lootTable", lootTable);
}

}  // namespace Nocthar
