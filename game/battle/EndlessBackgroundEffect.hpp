#pragma once
// Render mode "EndlessBackground": the ground under the whole run, on a quad that
// covers the camera's view. The material's properties drive it:
//   "_MainTex"         the ground texture, "_PixelsPerUnit" its scale (default 100),
//                      repeated in world space;
//   "_ResetOffset"     (x, y) shift of the pattern, the sum of the finished resets;
//   "_Resetting" 1     while a reset blends in: the pattern shifted further by
//   "_TempResetOffset" is drawn over it with opacity "_ResetBlend";
//   "_Shockwave"       radius of a ring around "_PlayerPosition" (none at 0), of
//                      width "_ShockwaveWidth" (default 0.3) and colour
//                      "_ShockwaveColor" (default white at half opacity).
// A property the material lacks reads as zero. The ring is not clipped to the quad,
// which covers the camera's view anyway.
#include "engine/render/MaterialEffect.hpp"

namespace Nocthar {

class EndlessBackgroundEffect : public engine::MaterialEffect {
public:
    static constexpr const char* MODE = "EndlessBackground";
    bool DrawQuad(engine::RenderContext& ctx, const engine::Material& material, const engine::QuadArea& area) const override;
};

}  // namespace Nocthar
