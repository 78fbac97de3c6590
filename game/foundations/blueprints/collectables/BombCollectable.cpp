/*
 * Registers BombCollectable as an asset class; its behaviour comes from CollectableType.
 */
#include "game/foundations/blueprints/collectables/BombCollectable.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(BombCollectable);

}  // namespace Nocthar
