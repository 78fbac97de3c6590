/*
 * Keeps one item of a list highlighted and turns keys, an axis and pointer clicks into moves and
 * picks. Init sets the starting state the rest works on: it dresses the items, binds each one's
 * PointerChoice to Pick and highlights the first. After that OnChange and Pick both move through
 * ChangeSelection and end a choice in Invoke, which runs the OnSelected delegate. currentIndex and
 * currentSelection change together, and the old item is undressed before the new one is dressed.
 */
#include "game/menu/Mode.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "game/foundations/ui/MenuSelection.hpp"
#include "game/foundations/ui/Settings.hpp"
#include "game/menu/PointerChoice.hpp"

namespace Nocthar {

using engine::Input;
using engine::KeyCode;

ENGINE_REGISTER_COMPONENT(Mode);

namespace {
// The item's direct child of that name.
engine::GameObject* SelectButtonOf(engine::GameObject* item) { return item->Find(Mode::SELECT_BUTTON); }
}  // namespace

void Mode::Init() {
    currentIndex = 0;
    if (menuItems.empty()) return;
    for (size_t i = 0; i < menuItems.size(); ++i) {
        engine::GameObject* item = menuItems[i];
        DeselectObject(item);
        if (!item) continue;
        // An existing PointerChoice is reused, so a second Init rebinds it instead of adding
        // another that would answer the same click.
        auto* pointer = item->GetComponent<PointerChoice>();
        if (!pointer) pointer = item->AddComponent<PointerChoice>();
        pointer->index = static_cast<int32_t>(i);
        pointer->onPick = engine::Delegate<void(int32_t)>::Bind(this, &Mode::Pick);
    }
    currentSelection = menuItems[0];
    HighlightSelection();
}

// The order of the tests is their priority, and each one returns, so a call does one thing at
// most: a pick beats the music key, and the axis is read only when no key step was made.
void Mode::OnChange(bool) {
    if (menuItems.empty()) return;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::JoystickButton0)) {
        Invoke();
        return;
    }
    if (Input::GetKeyDown(KeyCode::M) || Input::GetKeyDown(KeyCode::JoystickButton6)) {
        if (settings) settings->PlayPauseMusic();
        return;
    }
    if (const int32_t key = MenuSelection::HorizontalKeyStep()) {
        ChangeSelection(key);
        return;
    }
    if (const int32_t step = MenuSelection::AxisStep(Input::GetAxis("Horizontal"), lastInputTime, cooldown))
        ChangeSelection(step);
}

void Mode::ChangeSelection(int32_t direction) {
    if (menuItems.empty()) return;
    const int32_t count = static_cast<int32_t>(menuItems.size());
    if (currentIndex >= 0 && currentIndex < count) DeselectObject(menuItems[static_cast<size_t>(currentIndex)]);
    // With three items, 2 + 1 = 3 wraps to 0 and 0 - 1 = -1 wraps to 2.
    currentIndex += direction;
    if (currentIndex >= count) currentIndex = 0;
    if (currentIndex < 0) currentIndex = count - 1;
    currentSelection = menuItems[static_cast<size_t>(currentIndex)];
    HighlightSelection();
}

void Mode::Pick(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(menuItems.size())) return;
    // The difference lands exactly on the picked item: from 0 to 2 the step is +2, and the range
    // check above rules out a wrap. A pick of the highlighted item skips the move and still
    // invokes.
    if (index != currentIndex) ChangeSelection(index - currentIndex);
    Invoke();
}

void Mode::Invoke() {
    // The handler may install the next owner's handler: call a copy, not the slot.
    if (OnSelected) {
        const engine::Delegate<void()> handler = OnSelected;
        handler();
    }
}

void Mode::HighlightSelection() {
    engine::GameObject* item = currentSelection;
    if (!item) return;
    if (auto* image = item->GetComponentInChildren<engine::Image>(true); image && selectedSprite)
        image->SetSprite(selectedSprite);
    if (engine::GameObject* button = SelectButtonOf(item)) ShowObject(button);
}

void Mode::DeselectObject(engine::GameObject* item) {
    if (!item) return;
    if (auto* image = item->GetComponentInChildren<engine::Image>(true)) image->SetSprite(unSelectedSprite);
    if (engine::GameObject* button = SelectButtonOf(item)) HideObject(button);
}

// Hiding goes through a canvas group and leaves the object active; the group is added at the first
// hide.
void Mode::HideObject(engine::GameObject* item) {
    auto* group = item->GetComponent<engine::CanvasGroup>();
    if (!group) group = item->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
}

// An object without a group was never hidden by HideObject, so there is nothing to undo.
void Mode::ShowObject(engine::GameObject* item) {
    auto* group = item->GetComponent<engine::CanvasGroup>();
    if (!group) return;
    group->SetAlpha(1);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
}

void Mode::Reflect(engine::Reflector& r) {
    r("menuItems", menuItems);
    r("settings", settings);
    r("selectedSprite", selectedSprite);
    r("unSelectedSprite", unSelectedSprite);
    r("cooldown", cooldown);
}

}  // namespace Nocthar
