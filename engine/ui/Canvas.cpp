#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Graphics.hpp"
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

// Every frame drawn lays the canvases out and draws them over the world.
[[maybe_unused]] const bool overlayRegistered =
    (Graphics::SetOverlay({&Canvas::LayoutForDraw, &Canvas::DrawAll}), true);

// The frame whose drawing the frame loop laid out last (-1: none since).
int64_t drawnLayoutFrame = -1;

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

namespace {
// What the layout of every canvas is worked out from, beyond what each element holds
// (which RectTransform::LayoutEdits and the poses below each root count).
struct LayoutInputs {
    uint64_t edits = 0;
    uint64_t hierarchy = 0;
    int width = 0, height = 0;
    struct Root {
        const Canvas* canvas;
        uint32_t poseEdits;
        float scale;
    };
    std::vector<Root> roots;

    void Read() {
        edits = RectTransform::LayoutEdits();
        hierarchy = GameObject::HierarchyEdits();
        width = Screen::Width();
        height = Screen::Height();
        roots.clear();
        for (const Canvas* c : List())
            if (c->IsActiveAndEnabled()) roots.push_back({c, c->GetTransform()->PoseEdits(), c->ScaleFactor()});
    }
    bool operator==(const LayoutInputs& o) const {
        if (edits != o.edits || hierarchy != o.hierarchy || width != o.width || height != o.height ||
            roots.size() != o.roots.size())
            return false;
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].canvas != o.roots[i].canvas || roots[i].poseEdits != o.roots[i].poseEdits ||
                !(roots[i].scale == o.roots[i].scale))
                return false;
        return true;
    }
};
// The inputs after the last layout, and whether that layout changed nothing at all:
// then the state it left lays itself out to itself, and while the inputs stay as they
// are a layout would change nothing again.
LayoutInputs laidOut, beforeLayout;
bool settled = false;
}  // namespace

void Canvas::LayoutAll() {
    beforeLayout.Read();
    if (settled && beforeLayout == laidOut && LayoutGroup::ChildrenOfAllAsNoted()) return;
    for (Canvas* c : List())
        if (c->IsActiveAndEnabled()) c->Layout();
    laidOut.Read();
    settled = laidOut == beforeLayout;
    LayoutGroup::NoteChildrenOfAll();
}

void Canvas::LayoutForDraw(bool inFrameLoop) {
    LayoutAll();
    drawnLayoutFrame = inFrameLoop ? Time::FrameCount() : -1;
}

void Canvas::LayoutForEvents() {
    if (drawnLayoutFrame >= 0 && drawnLayoutFrame == Time::FrameCount() - 1) return;
    LayoutAll();
}

void Canvas::ForgetDrawnLayout() {
    drawnLayoutFrame = -1;
    settled = false;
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
