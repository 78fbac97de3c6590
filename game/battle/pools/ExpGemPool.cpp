/*
 * Binds each new gem through the Init it inherits from Collectable.
 */
#include "game/battle/pools/ExpGemPool.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ExpGemPool);

void ExpGemPool::Bind(ExpGem* element) { element->Init(entityManager, playerCharacter); }

}  // namespace Nocthar
