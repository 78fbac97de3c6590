/*
 * Binds each new damage text to the entity manager, without the character.
 */
#include "game/battle/pools/DamageTextPool.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(DamageTextPool);

void DamageTextPool::Bind(DamageText* element) { element->Init(entityManager); }

}  // namespace Nocthar
