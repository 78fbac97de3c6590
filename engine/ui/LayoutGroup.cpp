/*
 * Arranges the active children of a layout element. Arrange collects their rectangles and sizes,
 * asks the derived class's Place for corners relative to the padded area, then aligns the block
 * and writes each child's rectangle. Groups are listed from construction to destruction, so that
 * NoteChildrenOfAll can take a snapshot of them and ChildrenOfAllAsNoted can compare against it.
 * Changed settings go through Edited to the edit counter in RectTransform.
 */
#include "engine/ui/LayoutGroup.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void RectOffset::Reflect(Reflector& r) {
    r("left", left);
    r("right", right);
    r("top", top);
    r("bottom", bottom);
}

namespace {
std::vector<LayoutGroup*>& Groups() {
    // Never destroyed: objects still alive at exit are torn down after static
    // destructors may already have run (as with the canvases' list).
    static auto& groups = *new std::vector<LayoutGroup*>;
    return groups;
}
}  // namespace

LayoutGroup::LayoutGroup() {
    Edited();
    Groups().push_back(this);
}

LayoutGroup::~LayoutGroup() {
    Edited();
    auto& groups = Groups();
    groups.erase(std::remove(groups.begin(), groups.end(), this), groups.end());
}

void LayoutGroup::Edited() { RectTransform::NoteLayoutEdit(); }

void LayoutGroup::Reflect(Reflector& r) {
    Edited();
    r("padding", padding_);
    r("childAlignment", childAlignment_);
}

void LayoutGroup::NoteChildrenOfAll() {
    for (LayoutGroup* g : Groups()) {
        g->notedEnabled_ = g->Enabled();
        g->noted_.clear();
        const GameObject* go = g->GetGameObject();
        if (!go) continue;
        for (size_t i = 0; i < go->ChildCount(); ++i) g->noted_.push_back({go->Child(i), go->Child(i)->ActiveSelf()});
    }
}

bool LayoutGroup::ChildrenOfAllAsNoted() {
    for (const LayoutGroup* g : Groups()) {
        if (g->Enabled() != g->notedEnabled_) return false;
        const GameObject* go = g->GetGameObject();
        if (!go) return false;
        if (go->ChildCount() != g->noted_.size()) return false;
        // Compared by index, so reordering children counts as a change. The noted pointers are
        // compared but never followed, as a noted child may have been destroyed since.
        for (size_t i = 0; i < g->noted_.size(); ++i)
            if (go->Child(i) != g->noted_[i].object || go->Child(i)->ActiveSelf() != g->noted_[i].active) return false;
    }
    return true;
}

void LayoutGroup::Arrange() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    // Static to reuse their storage between calls, so they must be cleared first, and Place must
    // not call Arrange on the same thread.
    static thread_local std::vector<RectTransform*> children;
    static thread_local std::vector<Vector2> sizes, corners, forced;
    children.clear();
    sizes.clear();
    corners.clear();
    forced.clear();
    GameObject* go = GetGameObject();
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        GameObject* c = go->Child(i);
        if (!c->ActiveSelf()) continue;
        if (RectTransform* rt = c->GetComponent<RectTransform>()) {
            children.push_back(rt);
            sizes.push_back(rt->Size());
        }
    }
    if (children.empty()) return;
    const Vector2 area{self->Size().x - padding_.left - padding_.right, self->Size().y - padding_.top - padding_.bottom};
    const Vector2 block = Place(sizes, area.x, corners, &forced);
    // Shares out the room left over: an area 300 wide, a block of 200, left padding 10 and a
    // factor of 0.5 give 10 + 50 = 60.
    const float offX = padding_.left + (area.x - block.x) * HorizontalFactor(childAlignment_);
    const float offY = padding_.top + (area.y - block.y) * VerticalFactor(childAlignment_);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* rt = children[i];
        // A Place that forces sizes must give one for each child; one that leaves the list empty
        // keeps the children's own.
        const Vector2 size = forced.empty() ? sizes[i] : forced[i];
        // With both anchors on one point the size delta is the full size, and with the pivot on
        // the same corner the anchored position is the child's top-left corner.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta(size);
        // Place counts y downwards while anchored positions count it upwards, hence the minus
        // sign.
        rt->SetAnchoredPosition({offX + corners[i].x, -(offY + corners[i].y)});
    }
}

}  // namespace engine
