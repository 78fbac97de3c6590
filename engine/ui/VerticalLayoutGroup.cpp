/*
 * Stacks children from the top down and returns a block as tall as the whole run and as wide as
 * the widest child, which LayoutGroup::Arrange then aligns.
 */
#include "engine/ui/VerticalLayoutGroup.hpp"

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup);

void VerticalLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r("spacing", spacing_);
}

Vector2 VerticalLayoutGroup::Place(const std::vector<Vector2>& sizes, float, std::vector<Vector2>& corners,
                                   std::vector<Vector2>*) {
    float y = 0, width = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // The gap goes before each child but the first, so none trails: heights 20 and 40 with
        // spacing 5 give corners 0 and 25 and a block 65 tall.
        if (i > 0) y += spacing_;
        corners.push_back({0, y});
        y += sizes[i].y;
        width = std::max(width, sizes[i].x);
    }
    return {width, y};
}

}  // namespace engine
