/*
 * Binds each new boomerang to the entity manager and the character it works with.
 */
#include "game/battle/pools/BoomerangPool.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(BoomerangPool);

void BoomerangPool::Bind(Boomerang* element) { element->Init(entityManager, playerCharacter); }

}  // namespace Nocthar
