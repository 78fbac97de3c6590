#include "engine/ui/LayoutGroup.hpp"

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

void LayoutGroup::Reflect(Reflector& r) {
    r("padding", padding_);
    r("childAlignment", childAlignment_);
}

void LayoutGroup::Arrange() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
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
    const float offX = padding_.left + (area.x - block.x) * HorizontalFactor(childAlignment_);
    const float offY = padding_.top + (area.y - block.y) * VerticalFactor(childAlignment_);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* rt = children[i];
        const Vector2 size = forced.empty() ? sizes[i] : forced[i];
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition({offX + corners[i].x, -(offY + corners[i].y)});
    }
}

}  // namespace engine
