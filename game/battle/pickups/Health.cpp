/*
 * Heals the character by a flat amount at the moment it takes effect, and is discarded even when
 * there is no character to heal.
 */
#include "game/battle/pickups/Health.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Health);

void Health::OnCollected() {
    if (Character* player = Player()) player->GainHealth(healAmount);
    Discard();
}

void Health::Reflect(engine::Reflector& r) {
    Collectable::Reflect(r);
    r("healAmount", healAmount);
}

}  // namespace Nocthar
