/*
 * Turns anchors, pivot, anchored position and size delta into a size and a Transform position. The
 * setters for these fields share one path: Absorb folds in a move made directly on the Transform,
 * Put stores the value and counts a change, and Apply recomputes the placement. Apply reads the
 * parent's size and pivot but does not place the children again, so parents have to be applied
 * before their children. A driven rectangle takes its values from SetDriven, and Absorb and Apply
 * leave it alone.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

namespace {
// Exactly equal: Vector2's own == allows for rounding.
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

// Writes a layout field, counting a change.
void Put(Vector2& field, Vector2 v) {
    // Writing an equal value leaves the counter as it is, which lets a caller skip a layout that
    // would change nothing.
    if (!Same(field, v)) RectTransform::NoteLayoutEdit();
    field = v;
}
}  // namespace

void RectTransform::Reflect(Reflector& r) {
    NoteLayoutEdit();
    r("anchorMin", anchorMin_);
    r("anchorMax", anchorMax_);
    r("pivot", pivot_);
    r("anchoredPosition", anchoredPosition_);
    r("sizeDelta", sizeDelta_);
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* p = GetGameObject()->Parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::AnchoredPosition() const {
    if (!hasWritten_ || driven_) return anchoredPosition_;
    // Includes a move not yet absorbed: stored 10, placed at 50 and now at 53 reads as 13.
    return anchoredPosition_ + (GetTransform()->LocalPosition().XY() - written_);
}

// Someone moved the Transform since the last placement: keep that move.
void RectTransform::Absorb() {
    if (!hasWritten_ || driven_) return;
    const Vector2 now = GetTransform()->LocalPosition().XY();
    Put(anchoredPosition_, anchoredPosition_ + (now - written_));
    // Without this the next Absorb would add the same move again.
    Put(written_, now);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Absorb();
    Put(anchorMin_, v);
    Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Absorb();
    Put(anchorMax_, v);
    Apply();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Absorb();
    Put(anchorMin_, min);
    Put(anchorMax_, max);
    Apply();
}
void RectTransform::SetPivot(Vector2 v) {
    Absorb();
    Put(pivot_, v);
    Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Absorb();
    Put(anchoredPosition_, v);
    Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Absorb();
    Put(sizeDelta_, v);
    Apply();
}
void RectTransform::SetSize(Vector2 size) {
    const RectTransform* p = ParentRect();
    const Vector2 ps = p ? p->size_ : Vector2{};
    // Apply adds the anchors' span back: in a parent 400 wide with anchors at 0.25 and 0.75, a
    // size of 300 needs a delta of 300 - 200 = 100.
    SetSizeDelta({size.x - (anchorMax_.x - anchorMin_.x) * ps.x, size.y - (anchorMax_.y - anchorMin_.y) * ps.y});
}

void RectTransform::SetDriven(Vector2 size) {
    // Becoming driven counts as one edit; later calls with the same size count none.
    if (!driven_) NoteLayoutEdit();
    driven_ = true;
    Put(anchorMin_, {0.5f, 0.5f});
    Put(anchorMax_, {0.5f, 0.5f});
    Put(pivot_, {0.5f, 0.5f});
    Put(anchoredPosition_, {});
    Put(sizeDelta_, size);
    Put(size_, size);
}

void RectTransform::Apply() {
    if (driven_) return;
    Absorb();
    const RectTransform* p = ParentRect();
    if (!p) {
        // With no parent rectangle the anchors have nothing to refer to: the size is the delta,
        // and the Transform stays where it is.
        Put(size_, sizeDelta_);
        return;
    }
    const Vector2 ps = p->size_;
    // The parent's lower-left corner in its local units, whose origin is its pivot: 400 wide with
    // pivot 0.5 starts at -200.
    const Vector2 pmin{-p->pivot_.x * ps.x, -p->pivot_.y * ps.y};
    const Vector2 amin{pmin.x + anchorMin_.x * ps.x, pmin.y + anchorMin_.y * ps.y};
    const Vector2 amax{pmin.x + anchorMax_.x * ps.x, pmin.y + anchorMax_.y * ps.y};
    Put(size_, {(anchorMax_.x - anchorMin_.x) * ps.x + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * ps.y + sizeDelta_.y});
    // The pivot picks a point in the anchors' span: from -100 to 100 with pivot 0.25 is -50, and
    // an anchored position of 20 makes it -30.
    const Vector2 local{amin.x + (amax.x - amin.x) * pivot_.x + anchoredPosition_.x,
                        amin.y + (amax.y - amin.y) * pivot_.y + anchoredPosition_.y};
    Transform* t = GetTransform();
    t->SetLocalPosition({local.x, local.y, t->LocalPosition().z});
    // Remembered so that Absorb can tell a later outside move from this placement.
    Put(written_, local);
    // The first placement counts even when it lands on the initial written_, where Put sees no
    // change.
    if (!hasWritten_) NoteLayoutEdit();
    hasWritten_ = true;
}

UiRect RectTransform::Rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

UiRect RectTransform::ScreenRect() const {
    const UiRect r = Rect();
    const Transform* t = GetTransform();
    const Vector3 a = t->TransformPoint({r.x, r.y, 0});
    const Vector3 b = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
    // A negative scale swaps the corners; taking the smaller and larger keeps width and height
    // from going negative.
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

Vector2 RectTransform::ScreenPointToLocalPoint(Vector2 screen) const {
    return GetTransform()->InverseTransformPoint({screen.x, screen.y, GetTransform()->Position().z}).XY();
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const { return ScreenRect().Contains(screen); }

}  // namespace engine
