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
    LayoutGroup();
    ~LayoutGroup() override;

    // The writable padding counts as a change of the layout.
    RectOffset& Padding() {
        Edited();
        return padding_;
    }
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(RectOffset p) {
        Edited();
        padding_ = p;
    }
    TextAlignment ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAlignment a) {
        Edited();
        childAlignment_ = a;
    }

    // Places the children now (the canvas does this every layout pass).
    void Arrange();

    // Notes which children every group has on and off and whether it is on itself, and
    // tells whether any of that changed since: the layout state that moves without a
    // layout edit (a child switched under an inactive parent, a group switched off
    // while inactive).
    static void NoteChildrenOfAll();
    static bool ChildrenOfAllAsNoted();

    void Reflect(Reflector& r) override;
    void OnEnable() override { Edited(); }
    void OnDisable() override { Edited(); }

protected:
    // A setting of the group changed: the layout runs again.
    static void Edited();

    // Child rectangles' top-left corners, from the padded area's top left (x right,
    // y down), given their sizes; returns the block's size.
    virtual Vector2 Place(const std::vector<Vector2>& sizes, float availableWidth, std::vector<Vector2>& corners,
                          std::vector<Vector2>* forcedSizes) = 0;

    RectOffset padding_;
    TextAlignment childAlignment_ = TextAlignment::UpperLeft;

private:
    struct Child {
        const GameObject* object;
        bool active;
    };
    std::vector<Child> noted_;
    bool notedEnabled_ = false;
};

}  // namespace engine
