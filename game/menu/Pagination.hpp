#pragma once
// One page dot of the guide: the shown page's dot takes selectedPage, the others
// unSelectedPage. A tap or click on a dot turns the guide to its page.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/PointerTarget.hpp"

namespace engine {
class Image;
}

namespace Nocthar {

class Guide;

class Pagination : public engine::Component, public engine::PointerTarget {
public:
    void Selected();
    void UnSelected();

    void OnEnable() override;
    void OnPointerClick(const engine::PointerEventData&) override;
    void Reflect(engine::Reflector& r) override;

    engine::Image* buttonImage = nullptr;
    engine::Sprite* selectedPage = nullptr;
    engine::Sprite* unSelectedPage = nullptr;
    // Set by the guide that made the dot.
    Guide* guide = nullptr;
    int32_t page = 0;
};

}  // namespace Nocthar
