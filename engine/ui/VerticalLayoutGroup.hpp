#pragma once
// Lays the children out in one column, top to bottom, spacing apart.
#include "engine/ui/LayoutGroup.hpp"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) {
        Edited();
        spacing_ = s;
    }
    void Reflect(Reflector& r) override;

protected:
    Vector2 Place(const std::vector<Vector2>& sizes, float availableWidth, std::vector<Vector2>& corners,
                  std::vector<Vector2>* forcedSizes) override;

private:
    float spacing_ = 0;
};

}  // namespace engine
