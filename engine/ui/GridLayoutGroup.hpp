#pragma once
// Lays the children out in cells of one size, row by row: a fixed number of columns,
// or (columns 0) as many as fit the padded width.
#include "engine/ui/LayoutGroup.hpp"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s) {
        Edited();
        cellSize_ = s;
    }
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 s) {
        Edited();
        spacing_ = s;
    }
    int Columns() const { return columns_; }
    void SetColumns(int c) {
        Edited();
        columns_ = c < 0 ? 0 : c;
    }
    void Reflect(Reflector& r) override;

protected:
    Vector2 Place(const std::vector<Vector2>& sizes, float availableWidth, std::vector<Vector2>& corners,
                  std::vector<Vector2>* forcedSizes) override;

private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    int columns_ = 0;
};

}  // namespace engine
