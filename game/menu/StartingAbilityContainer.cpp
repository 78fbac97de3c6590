/*
 * Registers the component and exposes its references by name to the engine's reflection; it has no
 * behaviour of its own, so whoever holds it works on the references directly.
 */
#include "game/menu/StartingAbilityContainer.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(StartingAbilityContainer);

void StartingAbilityContainer::Reflect(engine::Reflector& r) {
    r("AbilityImage", AbilityImage);
    r("ImageRect", ImageRect);
    r("ContainerRect", ContainerRect);
    r("Name", Name);
    r("Type", Type);
    r("Dame", Dame);
    r("Desc", Desc);
}

}  // namespace Nocthar
