/*
 * Binds loot of differing kinds alike, through the virtual Init of Collectable.
 */
#include "game/battle/pools/LootPool.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(LootPool);

void LootPool::Bind(Collectable* element) { element->Init(entityManager, playerCharacter); }

}  // namespace Nocthar
