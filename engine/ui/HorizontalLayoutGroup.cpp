/*
 * Puts children side by side from the left and returns a block as wide as the whole run and as
 * tall as the tallest child, which LayoutGroup::Arrange then aligns.
 */
#include "engine/ui/HorizontalLayoutGroup.hpp"

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup);

void HorizontalLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r("spacing", spacing_);
}

Vector2 HorizontalLayoutGroup::Place(const std::vector<Vector2>& sizes, float, std::vector<Vector2>& corners,
                                     std::vector<Vector2>*) {
    float x = 0, height = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // The gap goes before each child but the first, so none trails: widths 50 and 30 with
        // spacing 10 give corners 0 and 60 and a block 90 wide.
        if (i > 0) x += spacing_;
        corners.push_back({x, 0});
        x += sizes[i].x;
        height = std::max(height, sizes[i].y);
    }
    return {x, height};
}

}  // namespace engine
