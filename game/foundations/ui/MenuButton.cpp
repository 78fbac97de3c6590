#include "game/foundations/ui/MenuButton.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "game/foundations/ui/MenuSelection.hpp"
#include "game/foundations/ui/Settings.hpp"

namespace Nocthar {

using engine::Input;
using engine::KeyCode;

ENGINE_REGISTER_COMPONENT(MenuButton);

void MenuButton::Init() {
    ReleaseAllKeys();
    currentIndex = 0;
    if (menuItems.empty()) return;
    for (engine::GameObject* item : menuItems) DeselectObject(item);
    currentSelection = menuItems[0];
    HighlightSelection();
}

void MenuButton::ReleaseAllKeys() {
    lastInputTime = engine::Time::UnscaledTime();
    Input::ResetInputAxes();
}

void MenuButton::OnChange(bool isHorizontal) {
    if (menuItems.empty()) return;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::JoystickButton0)) {
        if (OnSelected) OnSelected();
        return;
    }
    if (Input::GetKeyDown(KeyCode::M) || Input::GetKeyDown(KeyCode::JoystickButton6)) {
        if (settings) settings->PlayPauseMusic();
        return;
    }
    if (isHorizontal) {
        const float axis = Input::GetAxis("Horizontal");
        if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) {
            ChangeSelection(-1);
            return;
        }
        if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) {
            ChangeSelection(1);
            return;
        }
        if (const int32_t step = AxisStep(axis)) ChangeSelection(step);
    } else {
        const float axis = Input::GetAxis("Vertical");
        if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::W)) {
            ChangeSelection(-1);
            return;
        }
        if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::S)) {
            ChangeSelection(1);
            return;
        }
        // The stick's up is the list's up: a positive axis moves towards item 0.
        if (const int32_t step = AxisStep(axis)) ChangeSelection(-step);
    }
}

int32_t MenuButton::AxisStep(float axis) {
    const float now = engine::Time::UnscaledTime();
    if (!(now - lastInputTime > cooldown)) return 0;
    int32_t step = 0;
    if (axis < -0.8f) step = -1;
    else if (axis > 0.8f) step = 1;
    if (step != 0) lastInputTime = now;
    return step;
}

void MenuButton::ChangeSelection(int32_t direction) {
    if (menuItems.empty()) return;
    const int32_t count = static_cast<int32_t>(menuItems.size());
    if (currentIndex >= 0 && currentIndex < count) DeselectObject(menuItems[static_cast<size_t>(currentIndex)]);
    currentIndex += direction;
    if (currentIndex >= count) currentIndex = 0;
    if (currentIndex < 0) currentIndex = count - 1;
    currentSelection = menuItems[static_cast<size_t>(currentIndex)];
    HighlightSelection();
}

void MenuButton::HighlightSelection() { MenuSelection::Highlight(currentSelection); }

void MenuButton::DeselectObject(engine::GameObject* item) { MenuSelection::Deselect(item); }

void MenuButton::Reflect(engine::Reflector& r) {
    r("menuItems", menuItems);
    r("settings", settings);
}

}  // namespace Nocthar
