/*
 * Binds each new coin to the entity manager and the character.
 */
#include "game/battle/pools/CoinPool.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(CoinPool);

void CoinPool::Bind(Coin* element) { element->Init(entityManager, playerCharacter); }

}  // namespace Nocthar
