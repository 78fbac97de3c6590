#pragma once
// The base of the layout groups: places the active children that have a rectangle
// inside this element's rectangle less its padding, aligned by childAlignment. The
// children's anchors and pivots are set to the top left; their sizes are kept (the
// grid sets them to its cell size).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/TextAlignment.hpp"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Reflect(Reflector& r);
};

class LayoutGroup : public Component {
public:
    RectOffset& Padding() { return padding_; }
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    TextAlignment ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAlignment a) { childAlignment_ = a; }

    // Places the children now (the canvas does this every layout pass).
    void Arrange();

    void Reflect(Reflector& r) override;

protected:
    // Child rectangles' top-left corners, from the padded area's top left (x right,
    // y down), given their sizes; returns the block's size.
    virtual Vector2 Place(const std::vector<Vector2>& sizes, float availableWidth, std::vector<Vector2>& corners,
                          std::vector<Vector2>* forcedSizes) = 0;

    RectOffset padding_;
    TextAlignment childAlignment_ = TextAlignment::UpperLeft;
};

}  // namespace engine
