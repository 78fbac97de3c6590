#pragma once
// A rectangle one unit square at scale 1, centred on its object, drawn with its
// material: the material's "_MainTex" stretched over it (plain colour without one),
// styled by the material's effect; an effect may also draw the whole rectangle
// itself (a tiled ground, say) through WorldDraw.
#include "engine/core/Math.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class QuadRenderer : public Renderer {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    Bounds GetBounds() const override;
    void Draw(RenderContext& ctx) override;
    void Reflect(Reflector& r) override;

private:
    Color color_ = Color::White();
};

}  // namespace engine
