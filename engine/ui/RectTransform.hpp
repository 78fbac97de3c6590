#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of
// the parent's rectangle), a pivot (a fraction of its own), the pivot's position from
// the anchors, and the size beyond the anchors' span. The element's Transform is kept
// at the pivot, so on a screen-space canvas its position is in screen pixels (origin
// bottom left, y up); moving the Transform moves the anchored position with it.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const;
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets the size, keeping the anchors: the size delta becomes what is needed.
    void SetSize(Vector2 size);

    // In its own local units, relative to the pivot.
    UiRect Rect() const;
    Vector2 Size() const { return size_; }
    // The rectangle in screen pixels (no rotation).
    UiRect ScreenRect() const;
    // A screen pixel point in this element's local units (relative to the pivot).
    Vector2 ScreenPointToLocalPoint(Vector2 screen) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Places the element inside its parent's rectangle now.
    void Apply();
    // The canvas drives its own root rectangle.
    void SetDriven(Vector2 size);

    void Reflect(Reflector& r) override;
    void OnCreate() override { Apply(); }
    void OnEnable() override { NoteLayoutEdit(); }
    void OnDisable() override { NoteLayoutEdit(); }

    // Counts every change of any element's layout state (its anchors, pivot, position
    // from the anchors, sizes and where it last placed itself), of a layout group's
    // settings, and of elements made, removed, switched on or off: a layout that
    // changed nothing need not run again until this (or a pose below the canvas)
    // moves on.
    static uint64_t LayoutEdits() { return layoutEdits_; }
    static void NoteLayoutEdit() { ++layoutEdits_; }

    RectTransform() { NoteLayoutEdit(); }
    ~RectTransform() override { NoteLayoutEdit(); }

private:
    void Absorb();
    RectTransform* ParentRect() const;
    static inline uint64_t layoutEdits_ = 0;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    Vector2 size_{100, 100};
    Vector2 written_;
    bool hasWritten_ = false;
    bool driven_ = false;
};

}  // namespace engine
