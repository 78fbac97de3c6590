#include "game/foundations/ui/MenuSelection.hpp"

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

}  // namespace Nocthar
