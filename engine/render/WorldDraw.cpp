/*
 * Converts shapes given in world units to target pixels and hands them to the device as textured
 * rectangles or triangles. The two quad calls map the area's upper left and lower right corners
 * with ToPixel, round them to whole pixels and give up when nothing is left between them. World y
 * points up and pixel y down, which is why a top left corner is built from the smallest x and the
 * largest y. Ring keeps fractional positions and builds its own triangles.
 */
#include "engine/render/WorldDraw.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
namespace {
float Px(float v) { return std::round(v); }
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void WorldDraw::TexturedQuad(RenderContext& ctx, const Texture* texture, const QuadArea& area, const DrawStyle& style) {
    const Vector2 tl = ctx.ToPixel({area.x0, area.y1}), br = ctx.ToPixel({area.x1, area.y0});
    const float x0 = Px(tl.x), y0 = Px(tl.y), x1 = Px(br.x), y1 = Px(br.y);
    if (x1 <= x0 || y1 <= y0) return;
    const float tw = texture ? static_cast<float>(texture->Width()) : 1, th = texture ? static_cast<float>(texture->Height()) : 1;
    // The crop is rounded to whole texel rows, and the top edge moves down by the same share, so
    // the rest is not stretched: 0.3 of a texture 32 high crops 10 rows, and the quad starts 10/32
    // of the way down.
    const float crop = std::round(std::clamp(style.cropTop, 0.0f, 1.0f) * th);
    if (crop >= th) return;
    const float top = y0 + (y1 - y0) * crop / th;
    // A silhouette takes only its opacity from the tint; the tint's red, green and blue are
    // ignored.
    const Color tint = style.silhouette ? Color{1, 1, 1, style.tint.a} : style.tint;
    ctx.device->DrawRect(texture, style.silhouette, {0, crop, tw, th - crop}, {x0, top, x1 - x0, y1 - top}, tint);
}

void WorldDraw::TiledQuad(RenderContext& ctx, const Texture& texture, const QuadArea& area, Vector2 tileSize,
                          Vector2 offset) {
    if (tileSize.x <= 0 || tileSize.y <= 0 || texture.Width() <= 0 || texture.Height() <= 0) return;
    const Vector2 tl = ctx.ToPixel({area.x0, area.y1}), br = ctx.ToPixel({area.x1, area.y0});
    const float cx0 = Px(tl.x), cy0 = Px(tl.y), cx1 = Px(br.x), cy1 = Px(br.y);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    // Tile indices are rounded down, not towards zero, so areas left of or below the origin are
    // covered too: from -0.5 to 2.5 with tiles of 1 and no offset, the columns run from -1 to 2.
    // Truncation would start at 0 and lose the leftmost one.
    const int i0 = static_cast<int>(std::floor((area.x0 + offset.x) / tileSize.x));
    const int i1 = static_cast<int>(std::floor((area.x1 + offset.x) / tileSize.x));
    const int j0 = static_cast<int>(std::floor((area.y0 + offset.y) / tileSize.y));
    const int j1 = static_cast<int>(std::floor((area.y1 + offset.y) / tileSize.y));
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const Vector2 lo = ctx.ToPixel({i * tileSize.x - offset.x, (j + 1) * tileSize.y - offset.y});
            const Vector2 hi = ctx.ToPixel({(i + 1) * tileSize.x - offset.x, j * tileSize.y - offset.y});
            // Whole pixel edges shared by neighbours: no seams.
            const float x0 = Px(lo.x), y0 = Px(lo.y), x1 = Px(hi.x), y1 = Px(hi.y);
            if (x1 <= x0 || y1 <= y0) continue;
            // Clipped to the area, the texels cut in proportion.
            const float dx0 = std::max(x0, cx0), dy0 = std::max(y0, cy0), dx1 = std::min(x1, cx1), dy1 = std::min(y1, cy1);
            if (dx1 <= dx0 || dy1 <= dy0) continue;
            // Texels per target pixel, measured on the rounded tile: 64 texels over 32 pixels give
            // 2, so a tile clipped by 8 pixels on its left starts reading at texel 16.
            const float ku = tw / (x1 - x0), kv = th / (y1 - y0);
            const SDL_FRect src{(dx0 - x0) * ku, (dy0 - y0) * kv, (dx1 - dx0) * ku, (dy1 - dy0) * kv};
            ctx.device->DrawRect(&texture, false, src, {dx0, dy0, dx1 - dx0, dy1 - dy0}, area.tint);
        }
}

void WorldDraw::Ring(RenderContext& ctx, Vector2 center, float radius, float width, Color color) {
    constexpr int SEGMENTS = 96;
    if (radius <= 0 || width <= 0 || color.a <= 0) return;
    static thread_local std::vector<SDL_Vertex> verts;
    static thread_local std::vector<int> indices;
    verts.clear();
    indices.clear();
    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    // A width of more than twice the radius would turn the inner edge inside out; held at 0, it
    // makes a filled disc.
    const float inner = std::max(radius - width * 0.5f, 0.0f), outer = radius + width * 0.5f;
    // The last step repeats the first angle after a full turn, which closes the ring without
    // wrapping the indices.
    for (int k = 0; k <= SEGMENTS; ++k) {
        const float a = 2 * PI * static_cast<float>(k) / SEGMENTS;
        const Vector2 d{std::cos(a), std::sin(a)};
        const Vector2 o = ctx.ToPixel(center + d * outer), in = ctx.ToPixel(center + d * inner);
        verts.push_back({{o.x, o.y}, c, {0, 0}});
        verts.push_back({{in.x, in.y}, c, {0, 0}});
        // Joins this outer and inner pair to the previous one with two triangles; for k = 1 the
        // indices are 0, 1, 2 and 1, 3, 2.
        if (k > 0)
            for (int q : {-2, -1, 0, -1, 1, 0}) indices.push_back(2 * k + q);
    }
    ctx.device->DrawTriangles(nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                              static_cast<int>(indices.size()));
}

}  // namespace engine
