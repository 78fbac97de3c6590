/*
 * Registers MagnetCollectable as an asset class; its behaviour comes from CollectableType.
 */
#include "game/foundations/blueprints/collectables/MagnetCollectable.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(MagnetCollectable);

}  // namespace Nocthar
