/*
 * Passes a click on to the listeners of onClick_ only while the button's own flag, the canvas
 * groups from its object upward and its active state all allow it.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::Reflect(Reflector& r) { r("interactable", interactable_); }

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable() && IsActiveAndEnabled()) onClick_.Invoke();
}

}  // namespace engine
