#include "game/abilities/AbilityContainer.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(AbilityContainer);

void AbilityContainer::Reflect(engine::Reflector& r) {
    r("abilityImage", abilityImage);
    r("imageRect", imageRect);
    r("containerRect", containerRect);
    r("levelText", levelText);
}

}  // namespace Nocthar
