#pragma once
// The paged guide: one picture and one title per page, a dot per page, Left/A and
// Right/D (or the stick, after the menu lists' cooldown) to turn the pages with
// wrap-around, Escape or gamepad button 7 to close the guide box. The page shown
// survives closing and reopening the box. A page without a title shows none.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace Nocthar {

class DialogBox;
class Pagination;

class Guide : public engine::Component {
public:
    void HighlightSelection(int32_t selectedIndex);
    void Prev();
    void Next();
    int32_t CurrentIndex() const { return currentIndex; }
    const std::vector<Pagination*>& Pages() const { return pages; }

    void OnEnable() override;
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    std::vector<engine::Sprite*> guideImageList;
    std::vector<std::string> titleList;
    engine::Image* selectedImage = nullptr;
    engine::TextLabel* selectedTitle = nullptr;
    engine::RectTransform* pagination = nullptr;
    engine::Template* paginationImagePrefab = nullptr;
    DialogBox* guideBox = nullptr;
    float cooldown = 0.3f;
    float lastInputTime = 0;

private:
    int32_t currentIndex = 0;
    std::vector<Pagination*> pages;
    bool built = false;
};

}  // namespace Nocthar
