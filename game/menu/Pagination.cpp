/*
 * Swaps a dot's sprite when told to and passes an allowed click to the guide as a page number,
 * leaving the choice of the marked dot to others.
 */
#include "game/menu/Pagination.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "game/menu/Guide.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Pagination);

void Pagination::OnEnable() {
    // Only an image without a sprite gets the default, so a dot already marked as selected keeps
    // its mark when enabled again.
    if (buttonImage && !buttonImage->GetSprite()) buttonImage->SetSprite(unSelectedPage);
}

void Pagination::Selected() {
    if (buttonImage) buttonImage->SetSprite(selectedPage);
}

void Pagination::UnSelected() {
    if (buttonImage) buttonImage->SetSprite(unSelectedPage);
}

void Pagination::OnPointerClick(const engine::PointerEventData&) {
    if (!guide || !IsActiveAndEnabled() || !engine::CanvasGroup::AllowsInteraction(GetGameObject())) return;
    guide->HighlightSelection(page);
}

void Pagination::Reflect(engine::Reflector& r) {
    r("buttonImage", buttonImage);
    r("selectedPage", selectedPage);
    r("unSelectedPage", unSelectedPage);
}

}  // namespace Nocthar
