#pragma once
// Drawing calls in world units for renderers and material effects: a textured quad, a
// texture repeated in world space over a rectangle, and a ring. Everything goes
// through the device's queue, so these batch with the sprites around them.
#include "engine/core/Math.hpp"
#include "engine/render/MaterialEffect.hpp"

namespace engine {

class Texture;
struct RenderContext;

class WorldDraw {
public:
    // The texture (null: plain colour) stretched over the area, styled; edges on whole
    // pixels, so that neighbouring quads meet without a seam.
    static void TexturedQuad(RenderContext& ctx, const Texture* texture, const QuadArea& area, const DrawStyle& style);
    // The texture repeated over the area: world point w shows the texture at
    // (w + offset) / tileSize, tiles on whole pixels; tint's alpha is the opacity.
    static void TiledQuad(RenderContext& ctx, const Texture& texture, const QuadArea& area, Vector2 tileSize,
                          Vector2 offset);
    // A ring of a width centred on a radius.
    static void Ring(RenderContext& ctx, Vector2 center, float radius, float width, Color color);
};

}  // namespace engine
