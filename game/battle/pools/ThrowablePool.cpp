/*
 * Binds each new throwable, once when made, to the entity manager and character.
 */
#include "game/battle/pools/ThrowablePool.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ThrowablePool);

void ThrowablePool::Bind(Throwable* element) { element->Init(entityManager, playerCharacter); }

}  // namespace Nocthar
