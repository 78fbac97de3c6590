#pragma once
// A rectangle one unit square at scale 1, centred on its object, drawn with its
// material: the material's "_MainTex" stretched over it (plain colour without one),
// or in the endless background mode the texture repeated in world space:
//   "_MainTex"         the ground texture, "_PixelsPerUnit" its scale (default 100);
//   "_ResetOffset"     (x, y) shift of the pattern, the sum of finished resets;
//   "_Resetting" 1     while a reset blends in: the pattern shifted further by
//   "_TempResetOffset" is drawn over it with opacity "_ResetBlend";
//   "_Shockwave"       radius of a ring around "_PlayerPosition" (none at 0), of
//                      width "_ShockwaveWidth" (default 0.3) and colour
//                      "_ShockwaveColor" (default white at half opacity).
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
    void DrawTiled(RenderContext& ctx, const Material& m, float x0, float y0, float x1, float y1);
    Color color_ = Color::White();
};

}  // namespace engine
