/*
 * Turns the pages of a picture guide. The first OnEnable makes a dot per picture and shows page 0;
 * from then on the keys, the stick, Prev and Next go through HighlightSelection, which alone sets
 * currentIndex and redraws picture, title and dots together. guideImageList decides how many pages
 * there are, while titles and dots may be fewer.
 */
#include "game/menu/Guide.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/foundations/ui/MenuSelection.hpp"
#include "game/menu/Pagination.hpp"

namespace Nocthar {

using engine::Input;
using engine::KeyCode;

ENGINE_REGISTER_COMPONENT(Guide);

void Guide::OnEnable() {
    if (built) return;
    // Set before the checks below, so the dots are made once and reopening the box keeps the
    // current page.
    built = true;
    if (guideImageList.empty()) return;
    for (size_t i = 0; i < guideImageList.size(); ++i) {
        // Without a dot template the guide still works, just without dots.
        if (!paginationImagePrefab) break;
        engine::Transform* parent = pagination ? pagination->GetTransform() : nullptr;
        engine::GameObject* go = engine::Instantiate(*paginationImagePrefab, parent);
        auto* dot = go ? go->GetComponent<Pagination>() : nullptr;
        if (!dot) continue;
        dot->guide = this;
        dot->page = static_cast<int32_t>(i);
        pages.push_back(dot);
    }
    HighlightSelection(0);
}

void Guide::HighlightSelection(int32_t selectedIndex) {
    const int32_t count = static_cast<int32_t>(guideImageList.size());
    // An index outside the pictures is ignored and the old page stays.
    if (selectedIndex < 0 || selectedIndex >= count) return;
    currentIndex = selectedIndex;
    const size_t i = static_cast<size_t>(selectedIndex);
    // All dots are cleared first, so no earlier page's dot stays selected.
    for (Pagination* dot : pages) dot->UnSelected();
    if (selectedImage) selectedImage->SetSprite(guideImageList[i]);
    // The designer gives one title per picture; a missing one shows no title rather
    // than reading past the list.
    if (selectedTitle) selectedTitle->SetText(i < titleList.size() ? titleList[i] : std::string());
    if (i < pages.size()) pages[i]->Selected();
}

void Guide::Prev() {
    if (guideImageList.empty()) return;
    const int32_t count = static_cast<int32_t>(guideImageList.size());
    // From page 0 of 5 the step back gives -1, so page 4 is shown; Next goes from 4 to 0 in the
    // same way.
    HighlightSelection(currentIndex - 1 < 0 ? count - 1 : currentIndex - 1);
}

void Guide::Next() {
    if (guideImageList.empty()) return;
    const int32_t count = static_cast<int32_t>(guideImageList.size());
    HighlightSelection(currentIndex + 1 >= count ? 0 : currentIndex + 1);
}

void Guide::OnUpdate() {
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton7)) {
        if (guideBox) guideBox->Close();
    }
    if (guideImageList.empty()) return;
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) {
        Prev();
    } else if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) {
        Next();
    } else if (const int32_t step =
                   MenuSelection::AxisStep(Input::GetAxis("Horizontal"), lastInputTime, cooldown)) {
        // The stick is asked only when no key turned the page, and a step of 0 turns nothing.
        if (step < 0) Prev();
        else Next();
    }
}

void Guide::Reflect(engine::Reflector& r) {
    r("guideImageList", guideImageList);
    r("titleList", titleList);
    r("selectedImage", selectedImage);
    r("selectedTitle", selectedTitle);
    r("pagination", pagination);
    r("paginationImagePrefab", paginationImagePrefab);
    r("guideBox", guideBox);
    r("cooldown", cooldown);
}

}  // namespace Nocthar
