/*
 * Places children in equal cells, filling each row from the left before starting the next;
 * LayoutGroup::Arrange calls Place, aligns the block by the size it returns and gives each child
 * the forced cell size.
 */
#include "engine/ui/GridLayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r("cellSize", cellSize_);
    r("spacing", spacing_);
    r("columns", columns_);
}

Vector2 GridLayoutGroup::Place(const std::vector<Vector2>& sizes, float availableWidth, std::vector<Vector2>& corners,
                               std::vector<Vector2>* forcedSizes) {
    int cols = columns_;
    if (cols <= 0) {
        const float step = cellSize_.x + spacing_.x;
        // Columns need one gap fewer than cells, so one gap is added to the width first: 320 wide
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3.
        cols = step > 0 ? static_cast<int>(std::floor((availableWidth + spacing_.x) / step)) : 1;
    }
    cols = std::max(cols, 1);
    const int n = static_cast<int>(sizes.size());
    for (int i = 0; i < n; ++i) {
        corners.push_back({(i % cols) * (cellSize_.x + spacing_.x), (i / cols) * (cellSize_.y + spacing_.y)});
        forcedSizes->push_back(cellSize_);
    }
    const int usedCols = std::min(cols, n);
    // Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
    const int rows = (n + cols - 1) / cols;
    return {usedCols * cellSize_.x + (usedCols - 1) * spacing_.x, rows * cellSize_.y + (rows - 1) * spacing_.y};
}

}  // namespace engine
