/*
 * Binds each new projectile, once when made, to the entity manager and character.
 */
#include "game/battle/pools/ProjectilePool.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ProjectilePool);

void ProjectilePool::Bind(Projectile* element) { element->Init(entityManager, playerCharacter); }

}  // namespace Nocthar
