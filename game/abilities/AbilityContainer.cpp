/*
 * Registers the HUD slot as a component by name and lists the names for its parts and level.
 */
#include "game/abilities/AbilityContainer.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(AbilityContainer);

void AbilityContainer::Reflect(engine::Reflector& r) {
    r("AbilityImage", AbilityImage);
    r("ImageRect", ImageRect);
    r("ContainerRect", ContainerRect);
    r("LevelText", LevelText);
    r("Level", Level);
}

}  // namespace Nocthar
