/*
 * Binds each new gravity projectile, once when made, to the entity manager and the character.
 */
#include "game/battle/pools/GravityProjectilePool.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GravityProjectilePool);

void GravityProjectilePool::Bind(GravityProjectile* element) { element->Init(entityManager, playerCharacter); }

}  // namespace Nocthar
