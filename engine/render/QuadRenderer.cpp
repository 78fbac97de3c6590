/*
 * Draws a rectangle as large as the object's scale, giving the material's effect two chances to
 * step in: DrawQuad may take over the whole drawing, and otherwise Shape may change the style or
 * cancel it.
 */
#include "engine/render/QuadRenderer.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MaterialEffect.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/WorldDraw.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(QuadRenderer);

void QuadRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r("color", color_);
}

Bounds QuadRenderer::GetBounds() const {
    const Vector3 s = GetTransform()->LossyScale();
    // Mirrored objects have negative scales; extents must not: a scale of (-4, 2) gives half sizes
    // 2 and 1.
    return {GetTransform()->Position(), {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, 0}};
}

void QuadRenderer::Draw(RenderContext& ctx) {
    const Vector3 pos = GetTransform()->Position();
    const Vector3 s = GetTransform()->LossyScale();
    const float hw = std::fabs(s.x) * 0.5f, hh = std::fabs(s.y) * 0.5f;
    const QuadArea area{pos.x - hw, pos.y - hh, pos.x + hw, pos.y + hh, color_};
    const Material* m = ActiveMaterial();
    const MaterialEffect* effect = m ? m->Effect() : nullptr;
    if (effect && effect->DrawQuad(ctx, *m, area)) return;
    // The style starts from the renderer's own colour, which Shape may then change.
    DrawStyle style{color_, false, 0};
    if (effect && !effect->Shape(*m, style)) return;
    WorldDraw::TexturedQuad(ctx, m ? m->MainTexture() : nullptr, area, style);
}

}  // namespace engine
