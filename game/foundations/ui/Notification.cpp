/*
 * Runs a horizontal list that polls its own input. OnStart makes the first selection, and each
 * OnUpdate then either confirms or moves the selection by one, with MenuSelection changing the
 * index and selection through references to the fields here.
 */
#include "game/foundations/ui/Notification.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "game/foundations/ui/MenuSelection.hpp"

namespace Nocthar {

using engine::Input;
using engine::KeyCode;

ENGINE_REGISTER_COMPONENT(Notification);

void Notification::OnStart() {
    MenuSelection::SelectFirst({menuItems, currentIndex, currentSelection});
}

void Notification::OnUpdate() {
    if (menuItems.empty()) return;
    // Confirming ends the frame's handling, so the override of OnSelected sees the selection as it
    // stood before any movement in this frame.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::JoystickButton0)) {
        OnSelected();
        return;
    }
    const float axis = Input::GetAxis("Horizontal");
    // A key step skips the axis for this frame and leaves its cooldown untouched.
    if (const int32_t key = MenuSelection::HorizontalKeyStep()) {
        ChangeSelection(key);
        return;
    }
    if (const int32_t step = MenuSelection::AxisStep(axis, lastInputTime, cooldown)) ChangeSelection(step);
}

void Notification::ChangeSelection(int32_t direction) {
    MenuSelection::Step({menuItems, currentIndex, currentSelection}, direction);
}

void Notification::HighlightSelection() { MenuSelection::Highlight(currentSelection); }

void Notification::DeselectObject(engine::GameObject* item) { MenuSelection::Deselect(item); }

void Notification::Reflect(engine::Reflector& r) { r("menuItems", menuItems); }

}  // namespace Nocthar
