#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

namespace {
std::vector<Canvas*>& List() {
    // Never destroyed: objects still alive at exit are torn down after static
    // destructors may already have run (see SceneManager), and their hooks use this.
    static auto& list = *new std::vector<Canvas*>;
    return list;
}

// Canvases by sorting order, keeping the enable order among equals.
const std::vector<Canvas*>& Sorted() {
    static std::vector<Canvas*> sorted;
    sorted = List();
    // Insertion sort: stable and in place (std::stable_sort takes a buffer on every
    // call, and this runs every frame); there are only a handful of canvases.
    for (size_t i = 1; i < sorted.size(); ++i) {
        Canvas* c = sorted[i];
        size_t j = i;
        for (; j > 0 && sorted[j - 1]->SortingOrder() > c->SortingOrder(); --j) sorted[j] = sorted[j - 1];
        sorted[j] = c;
    }
    return sorted;
}

void LayoutTree(GameObject* go) {
    if (RectTransform* rt = go->GetComponent<RectTransform>()) rt->Apply();
    if (LayoutGroup* lg = go->GetComponent<LayoutGroup>(); lg && lg->Enabled()) lg->Arrange();
    for (size_t i = 0; i < go->ChildCount(); ++i) LayoutTree(go->Child(i));
}

float GroupAlpha(const GameObject* go, float parentAlpha) {
    const CanvasGroup* g = go->GetComponent<CanvasGroup>();
    if (!g || !g->Enabled()) return parentAlpha;
    return g->IgnoreParentGroups() ? g->Alpha() : parentAlpha * g->Alpha();
}

bool GroupBlocks(const GameObject* go, bool parentBlocks) {
    const CanvasGroup* g = go->GetComponent<CanvasGroup>();
    if (!g || !g->Enabled()) return parentBlocks;
    return g->IgnoreParentGroups() ? g->BlocksRaycasts() : parentBlocks && g->BlocksRaycasts();
}

void DrawTree(GameObject* go, RenderDevice& device, float alpha) {
    if (!go->ActiveSelf()) return;
    alpha = GroupAlpha(go, alpha);
    for (size_t i = 0; i < go->ComponentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(go->ComponentAt(i));
        if (g && g->Enabled()) g->Draw(device, alpha);
    }
    for (size_t i = 0; i < go->ChildCount(); ++i) DrawTree(go->Child(i), device, alpha);
}

void RaycastTree(GameObject* go, Vector2 p, bool blocks, Graphic*& hit) {
    if (!go->ActiveSelf()) return;
    blocks = GroupBlocks(go, blocks);
    if (blocks) {
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(go->ComponentAt(i));
            if (g && g->Enabled() && g->RaycastTarget() && g->Rect()->ContainsScreenPoint(p)) hit = g;
        }
    }
    for (size_t i = 0; i < go->ChildCount(); ++i) RaycastTree(go->Child(i), p, blocks, hit);
}
}  // namespace

void Canvas::Reflect(Reflector& r) {
    r("scaleMode", scaleMode_);
    r("referenceResolution", referenceResolution_);
    r("matchWidthOrHeight", match_);
    r("scaleFactor", constantScale_);
    r("sortingOrder", sortingOrder_);
}

float Canvas::ScaleFactor() const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize || referenceResolution_.x <= 0 || referenceResolution_.y <= 0)
        return constantScale_;
    const float lw = std::log2(static_cast<float>(Screen::Width()) / referenceResolution_.x);
    const float lh = std::log2(static_cast<float>(Screen::Height()) / referenceResolution_.y);
    return std::pow(2.0f, lw + (lh - lw) * match_);
}

void Canvas::OnCreate() {
    if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
    Layout();
}

void Canvas::OnEnable() {
    if (!listed_) List().push_back(this);
    listed_ = true;
}
void Canvas::OnDisable() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    listed_ = false;
}
Canvas::~Canvas() {
    if (listed_) OnDisable();
}

void Canvas::Layout() {
    const float s = ScaleFactor();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    Transform* t = GetTransform();
    t->SetLocalScale({s, s, 1});
    t->SetLocalPosition({w * 0.5f, h * 0.5f, 0});
    t->SetLocalRotation(0);
    GetComponent<RectTransform>()->SetDriven({w / s, h / s});
    GameObject* go = GetGameObject();
    if (LayoutGroup* lg = go->GetComponent<LayoutGroup>(); lg && lg->Enabled()) lg->Arrange();
    for (size_t i = 0; i < go->ChildCount(); ++i) LayoutTree(go->Child(i));
}

void Canvas::Draw(RenderDevice& device) { DrawTree(GetGameObject(), device, 1.0f); }

Graphic* Canvas::Raycast(Vector2 screen) {
    Graphic* hit = nullptr;
    RaycastTree(GetGameObject(), screen, true, hit);
    return hit;
}

void Canvas::LayoutAll() {
    for (Canvas* c : List())
        if (c->IsActiveAndEnabled()) c->Layout();
}

void Canvas::DrawAll(RenderDevice& device) {
    for (Canvas* c : Sorted())
        if (c->IsActiveAndEnabled()) c->Draw(device);
}

Graphic* Canvas::RaycastAll(Vector2 screen) {
    const auto& sorted = Sorted();
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (!(*it)->IsActiveAndEnabled()) continue;
        if (Graphic* g = (*it)->Raycast(screen)) return g;
    }
    return nullptr;
}

}  // namespace engine
