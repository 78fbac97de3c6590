/*
 * Registers RedPotionCollectable as an asset class; its behaviour comes from CollectableType.
 */
#include "game/foundations/blueprints/collectables/RedPotionCollectable.hpp"

#include "engine/assets/AssetDatabase.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(RedPotionCollectable);

}  // namespace Nocthar
