/*
 * Registers HealthCollectable as an asset class; its behaviour comes from CollectableType.
 */
#include "game/foundations/blueprints/collectables/HealthCollectable.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(HealthCollectable);

}  // namespace Nocthar
