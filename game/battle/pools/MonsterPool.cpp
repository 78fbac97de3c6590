/*
 * Binds each new monster to the entity manager and the player's character.
 */
#include "game/battle/pools/MonsterPool.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(MonsterPool);

void MonsterPool::Bind(Monster* element) { element->Init(entityManager, playerCharacter); }

}  // namespace Nocthar
