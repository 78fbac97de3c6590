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
    currentIndex = 0;
    if (menuItems.empty()) return;
    for (engine::GameObject* item : menuItems) DeselectObject(item);
    currentSelection = menuItems[0];
    HighlightSelection();
}

void Notification::OnUpdate() {
    if (menuItems.empty()) return;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::JoystickButton0)) {
        OnSelected();
        return;
    }
    const float axis = Input::GetAxis("Horizontal");
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) {
        ChangeSelection(-1);
        return;
    }
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) {
        ChangeSelection(1);
        return;
    }
    const float now = engine::Time::UnscaledTime();
    if (now - lastInputTime > cooldown) {
        if (axis < -0.8f) {
            ChangeSelection(-1);
            lastInputTime = now;
        } else if (axis > 0.8f) {
            ChangeSelection(1);
            lastInputTime = now;
        }
    }
}

void Notification::ChangeSelection(int32_t direction) {
    if (menuItems.empty()) return;
    const int32_t count = static_cast<int32_t>(menuItems.size());
    if (currentIndex >= 0 && currentIndex < count) DeselectObject(menuItems[static_cast<size_t>(currentIndex)]);
    currentIndex += direction;
    if (currentIndex >= count) currentIndex = 0;
    if (currentIndex < 0) currentIndex = count - 1;
    currentSelection = menuItems[static_cast<size_t>(currentIndex)];
    HighlightSelection();
}

void Notification::HighlightSelection() { MenuSelection::Highlight(currentSelection); }

void Notification::DeselectObject(engine::GameObject* item) { MenuSelection::Deselect(item); }

void Notification::Reflect(engine::Reflector& r) { r("menuItems", menuItems); }

}  // namespace Nocthar
