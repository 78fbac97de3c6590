/*
 * Binds each new chest, also passing the pool's own transform for its loot.
 */
#include "game/battle/pools/ChestPool.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ChestPool);

void ChestPool::Bind(Chest* element) { element->Init(entityManager, playerCharacter, GetTransform()); }

}  // namespace Nocthar
