/*
 * Registers the marker component, whose members are defined inline in its header.
 */
#include "game/battle/pickups/CoinPouch.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(CoinPouch);

}  // namespace Nocthar
