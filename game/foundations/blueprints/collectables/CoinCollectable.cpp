/*
 * Registers CoinCollectable as an asset class; its behaviour comes from CollectableType.
 */
#include "game/foundations/blueprints/collectables/CoinCollectable.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(CoinCollectable);

}  // namespace Nocthar
