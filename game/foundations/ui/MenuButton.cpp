/*
 * Turns one frame's input into at most one action on a list of items. OnChange tries confirm,
 * music, movement keys and then the axis, and stops at the first that applies. Movement goes
 * through ChangeSelection to MenuSelection, which works on references to this component's index
 * and selection and so updates them in place. Init must come first, since it sets the starting
 * selection and the time from which the axis cooldown counts.
 */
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
    MenuSelection::SelectFirst({menuItems, currentIndex, currentSelection});
}

void MenuButton::ReleaseAllKeys() {
    // Starts the axis cooldown anew: with 0.3, a stick already held when the list appears moves
    // nothing for the first 0.3 seconds.
    lastInputTime = engine::Time::UnscaledTime();
    Input::ResetInputAxes();
}

void MenuButton::OnChange(bool isHorizontal) {
    // An empty list ignores the confirm and music buttons too.
    if (menuItems.empty()) return;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::JoystickButton0)) {
        // A handler may install the next owner's handler: call a copy, not the slot.
        if (OnSelected) {
            const engine::Delegate<void()> handler = OnSelected;
            handler();
        }
        return;
    }
    if (Input::GetKeyDown(KeyCode::M) || Input::GetKeyDown(KeyCode::JoystickButton6)) {
        if (settings) settings->PlayPauseMusic();
        return;
    }
    if (isHorizontal) {
        const float axis = Input::GetAxis("Horizontal");
        // Keys go before the axis and end the frame's handling, so one frame can't move the
        // selection twice. They neither wait for the cooldown nor restart it.
        if (const int32_t key = MenuSelection::HorizontalKeyStep()) {
            ChangeSelection(key);
            return;
        }
        if (const int32_t step = MenuSelection::AxisStep(axis, lastInputTime, cooldown)) ChangeSelection(step);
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
        if (const int32_t step = MenuSelection::AxisStep(axis, lastInputTime, cooldown)) ChangeSelection(-step);
    }
}

void MenuButton::ChangeSelection(int32_t direction) {
    MenuSelection::Step({menuItems, currentIndex, currentSelection}, direction);
}

void MenuButton::HighlightSelection() { MenuSelection::Highlight(currentSelection); }

void MenuButton::DeselectObject(engine::GameObject* item) { MenuSelection::Deselect(item); }

void MenuButton::Reflect(engine::Reflector& r) {
    r("menuItems", menuItems);
    r("settings", settings);
}

}  // namespace Nocthar
