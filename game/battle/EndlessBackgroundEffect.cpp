/*
 * Registers one stateless effect during static initialisation, which paints the ground in layers
 * read from the material at each draw: the base tiling, the shifted copy of a running reset, then
 * the shockwave ring on top.
 */
#include "game/battle/EndlessBackgroundEffect.hpp"

#include <algorithm>
#include <memory>

#include "engine/render/Material.hpp"
#include "engine/render/MaterialModes.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/WorldDraw.hpp"

namespace Nocthar {
namespace {
const bool registered =
    engine::MaterialModes::Register(EndlessBackgroundEffect::MODE, std::make_unique<EndlessBackgroundEffect>());
}  // namespace

bool EndlessBackgroundEffect::DrawQuad(engine::RenderContext& ctx, const engine::Material& m,
                                       const engine::QuadArea& area) const {
    using engine::Vector2;
    using engine::Vector4;
    if (const engine::Texture* t = m.MainTexture()) {
        float ppu = m.GetFloat("_PixelsPerUnit");
        // A missing or zero scale would divide by zero below; at 100, a 256-pixel texture gives
        // tiles 2.56 units wide.
        if (ppu <= 0) ppu = 100;
        const Vector2 tile{static_cast<float>(t->Width()) / ppu, static_cast<float>(t->Height()) / ppu};
        const Vector4 base = m.GetVector("_ResetOffset");
        engine::WorldDraw::TiledQuad(ctx, *t, area, tile, {base.x, base.y});
        if (m.GetInt("_Resetting") == 1) {
            const Vector4 temp = m.GetVector("_TempResetOffset");
            engine::QuadArea blended = area;
            // Only the copy fades in, scaling the quad's own alpha: 0.8 at blend 0.5 draws at 0.4.
            blended.tint.a *= std::clamp(m.GetFloat("_ResetBlend"), 0.0f, 1.0f);
            engine::WorldDraw::TiledQuad(ctx, *t, blended, tile, {base.x + temp.x, base.y + temp.y});
        }
    }
    const float radius = m.GetFloat("_Shockwave");
    if (radius > 0) {
        const Vector4 center = m.GetVector("_PlayerPosition");
        // HasProperty tells a missing width, which would read as zero, from one set to 0 on
        // purpose, which is kept.
        const float width = m.HasProperty("_ShockwaveWidth") ? m.GetFloat("_ShockwaveWidth") : 0.3f;
        const Vector4 c = m.HasProperty("_ShockwaveColor") ? m.GetVector("_ShockwaveColor") : Vector4{1, 1, 1, 0.5f};
        engine::WorldDraw::Ring(ctx, {center.x, center.y}, radius, width, {c.x, c.y, c.z, c.w});
    }
    return true;
}

}  // namespace Nocthar
