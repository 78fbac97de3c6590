/*
 * Registers the playable character, which adds nothing to Character, as a component.
 */
#include "game/battle/MainCharacter.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(MainCharacter);

}  // namespace Nocthar
