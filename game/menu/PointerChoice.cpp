#include "game/menu/PointerChoice.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(PointerChoice);

void PointerChoice::OnPointerClick(const engine::PointerEventData&) {
    if (!IsActiveAndEnabled() || !engine::CanvasGroup::AllowsInteraction(GetGameObject())) return;
    // The handler may rebuild the list: call a copy, not the slot.
    if (onPick) {
        const engine::Delegate<void(int32_t)> handler = onPick;
        handler(index);
    }
}

void PointerChoice::Reflect(engine::Reflector& r) { r("index", index); }

}  // namespace Nocthar
