/*
 * Has the entity manager collect the coins and gems, then gives itself up.
 */
#include "game/battle/pickups/Magnet.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Magnet);

void Magnet::OnCollected() {
    if (EntityManager* manager = Manager()) manager->CollectAllCoinsAndGems();
    Discard();
}

}  // namespace Nocthar
