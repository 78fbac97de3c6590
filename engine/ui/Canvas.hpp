#pragma once
// A screen-space UI root. Its rectangle is the screen divided by its scale factor, so
// that elements are laid out in canvas units; with "scale with screen size" the factor
// follows the screen against a reference resolution, blending the width and height
// ratios (in log space) by matchWidthOrHeight (0 width, 1 height). Canvases draw over
// the world, lower sorting order first; elements in hierarchy order, children on top.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

class Graphic;
class RenderDevice;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr bool defined = true;
    static std::vector<EnumEntry> Entries() { return {{0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"}}; }
};

class Canvas : public Component {
public:
    CanvasScaleMode ScaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode m) { scaleMode_ = m; }
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = Mathf::Clamp01(m); }
    // The factor of the constant pixel size mode.
    void SetConstantScaleFactor(float s) { constantScale_ = s > 0 ? s : 1; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }

    // Screen pixels per canvas unit.
    float ScaleFactor() const;

    // Places the root and every element below it.
    void Layout();
    void Draw(RenderDevice& device);
    // The topmost element under a screen point that catches pointer rays, or none.
    Graphic* Raycast(Vector2 screen);

    static void LayoutAll();
    // The layout of a drawn frame. Drawn by the frame loop, it also serves the next
    // frame's pointer pass, which then lays nothing out again: one layout a frame, and
    // pointers meet the elements where the player saw them.
    static void LayoutForDraw(bool inFrameLoop);
    // The pointer pass's layout: none when the last frame's drawing made one.
    static void LayoutForEvents();
    // Back to no drawn layout (the frame clock was reset).
    static void ForgetDrawnLayout();
    static void DrawAll(RenderDevice& device);
    static Graphic* RaycastAll(Vector2 screen);

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

private:
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1280, 720};
    float match_ = 0.5f;
    float constantScale_ = 1;
    int sortingOrder_ = 0;
    bool listed_ = false;
};

}  // namespace engine
