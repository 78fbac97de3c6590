#pragma once
// The base of the UI elements that draw (images, text labels): a colour and whether
// the element catches pointer rays. Drawn by its canvas in hierarchy order.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class RenderDevice;
class RectTransform;

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // The element's rectangle (added on creation when missing).
    RectTransform* Rect();

    // alpha: the product of the canvas groups above.
    virtual void Draw(RenderDevice& device, float alpha) = 0;

    void Reflect(Reflector& r) override;
    void OnCreate() override;

protected:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    RectTransform* rect_ = nullptr;
};

}  // namespace engine
