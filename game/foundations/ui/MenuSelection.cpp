/*
 * Holds the selection rules that menu lists and notices share, without any state of its own.
 * Callers pass a List of references to their items, index and selection, and SelectFirst and Step
 * write the result straight back through them. The input helpers only return a signed step, which
 * the caller then applies.
 */
#include "game/foundations/ui/MenuSelection.hpp"

#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/TextLabel.hpp"

namespace Nocthar {

void MenuSelection::Deselect(engine::GameObject* item) {
    if (!item) return;
    if (auto* image = item->GetComponentInChildren<engine::Image>()) image->SetEnabled(false);
    if (auto* label = item->GetComponentInChildren<engine::TextLabel>()) label->SetColor(DESELECTED_TEXT_COLOR);
}

void MenuSelection::Highlight(engine::GameObject* item) {
    if (!item) return;
    if (auto* image = item->GetComponentInChildren<engine::Image>()) image->SetEnabled(true);
}

void MenuSelection::SelectFirst(const List& list) {
    list.currentIndex = 0;
    // An empty list leaves currentSelection as it was.
    if (list.items.empty()) return;
    for (engine::GameObject* item : list.items) Deselect(item);
    list.currentSelection = list.items[0];
    Highlight(list.currentSelection);
}

void MenuSelection::Step(const List& list, int32_t direction) {
    if (list.items.empty()) return;
    const int32_t count = static_cast<int32_t>(list.items.size());
    int32_t& index = list.currentIndex;
    // The index may lie outside the list if the items changed since the last step; then there is
    // nothing to deselect.
    if (index >= 0 && index < count) Deselect(list.items[static_cast<size_t>(index)]);
    index += direction;
    // With 3 items, 2 + 1 gives 3 and wraps to 0, while 0 - 1 gives -1 and wraps to 2.
    if (index >= count) index = 0;
    if (index < 0) index = count - 1;
    list.currentSelection = list.items[static_cast<size_t>(index)];
    Highlight(list.currentSelection);
}

int32_t MenuSelection::AxisStep(float axis, float& lastInputTime, float cooldown) {
    const float now = engine::Time::UnscaledTime();
    if (!(now - lastInputTime > cooldown)) return 0;
    int32_t step = 0;
    if (axis < -0.8f) step = -1;
    else if (axis > 0.8f) step = 1;
    // Only a real step restarts the cooldown, so a stick at rest doesn't delay the next push.
    if (step != 0) lastInputTime = now;
    return step;
}

int32_t MenuSelection::HorizontalKeyStep() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) return -1;
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) return 1;
    return 0;
}

}  // namespace Nocthar
