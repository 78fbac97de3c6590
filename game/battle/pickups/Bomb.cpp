/*
 * Passes its damage to the entity manager when collected, then discards itself; without a manager
 * only the damage is skipped.
 */
#include "game/battle/pickups/Bomb.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Bomb);

void Bomb::OnCollected() {
    if (EntityManager* manager = Manager()) manager->DamageAllVisibileEnemies(bombDamage);
    Discard();
}

void Bomb::Reflect(engine::Reflector& r) {
    Collectable::Reflect(r);
    r("bombDamage", bombDamage);
}

}  // namespace Nocthar
