/*
 * Binds each new explosive projectile, once when made, to the entity manager and the character.
 */
#include "game/battle/pools/ExplosiveProjectilePool.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ExplosiveProjectilePool);

void ExplosiveProjectilePool::Bind(ExplosiveProjectile* element) { element->Init(entityManager, playerCharacter); }

}  // namespace Nocthar
