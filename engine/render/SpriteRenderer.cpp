/*
 * Places a sprite in the world and on the target from its object's position, scale and rotation.
 * GetBounds works in world units with y up, Draw in target pixels with y down, so flips, pivot and
 * rotation must be kept in agreement between them. MayBeVisible is a coarse test by distance; Draw
 * repeats it in pixels, lets the material's effect alter the style, then hands one quad to the
 * device.
 */
#include "engine/render/SpriteRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MaterialEffect.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r("sprite", sprite_);
    r("flipX", flipX_);
    r("flipY", flipY_);
    r("color", color_);
}

Bounds SpriteRenderer::GetBounds() const {
    const Transform* t = GetTransform();
    const Vector3 pos = t->Position();
    if (!sprite_) return {pos, {}};
    const Vector3 s = t->LossyScale();
    // A negative scale mirrors too, so it cancels a set flip; sizes below use the absolute scale
    // and leave mirroring to the pivot.
    const bool fx = flipX_ != (s.x < 0);
    const bool fy = flipY_ != (s.y < 0);
    const Vector2 size = sprite_->WorldSize();
    const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    Vector2 pivot = sprite_->Pivot();
    if (fx) pivot.x = 1 - pivot.x;
    if (fy) pivot.y = 1 - pivot.y;
    // Corners relative to the pivot, turned by the object's rotation.
    const float x0 = -pivot.x * w, x1 = x0 + w, y0 = -pivot.y * h, y1 = y0 + h;
    const float a = t->Rotation() * DEG2RAD, c = std::cos(a), sn = std::sin(a);
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    // A 2 by 1 sprite with pivot (0.5, 0) turned 90 degrees spans x -1 to 0 and y -1 to 1, so its
    // centre lies half a unit left of the position.
    for (const Vector2 k : {Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x0, y1}, Vector2{x1, y1}}) {
        const float x = k.x * c - k.y * sn, y = k.x * sn + k.y * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return {{pos.x + (minX + maxX) * 0.5f, pos.y + (minY + maxY) * 0.5f, pos.z},
            {(maxX - minX) * 0.5f, (maxY - minY) * 0.5f, 0}};
}

bool SpriteRenderer::MayBeVisible(const RenderContext& ctx) const {
    if (!sprite_ || color_.a <= 0) return false;
    const Transform* t = GetTransform();
    const Vector3 s = t->LossyScale();
    const Vector2 size = sprite_->WorldSize();
    // The farthest a corner can be from the position, whatever the pivot and rotation.
    const float reach = std::max(size.x * std::fabs(s.x), size.y * std::fabs(s.y)) * 1.5f;
    const Vector3 p = t->Position();
    return std::fabs(p.x - ctx.cameraCenter.x) <= ctx.ViewHalfWidth() + reach &&
           std::fabs(p.y - ctx.cameraCenter.y) <= ctx.ViewHalfHeight() + reach;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!sprite_ || !sprite_->GetTexture() || color_.a <= 0) return;
    const Transform* t = GetTransform();
    const Vector3 pos = t->Position();
    const Vector3 s = t->LossyScale();
    const bool fx = flipX_ != (s.x < 0);
    const bool fy = flipY_ != (s.y < 0);
    const RectInt& r = sprite_->Rect();
    // At 64 target pixels per unit, a sprite of 32 texels per unit gets 2 pixels per texel.
    const float toPx = ctx.pixelsPerUnit / sprite_->PixelsPerUnit();
    const float kx = toPx * std::fabs(s.x), ky = toPx * std::fabs(s.y);  // target pixels per texel
    const float w = r.width * kx, h = r.height * ky;
    if (w <= 0 || h <= 0) return;
    // The pivot as an offset from the drawn rectangle's top left; flipping mirrors
    // the picture about the pivot.
    float px = sprite_->Pivot().x * w;
    // The pivot counts up from the bottom but rows count down from the top: pivot y 0 with h 64
    // gives 64, the bottom edge, and a vertical flip turns that into 0.
    float py = (1 - sprite_->Pivot().y) * h;
    if (fx) px = w - px;
    if (fy) py = h - py;

    const Vector2 p = ctx.ToPixel(pos.XY());
    const float reach = std::max(w, h) * 1.5f;
    if (p.x + reach < 0 || p.x - reach > ctx.width || p.y + reach < 0 || p.y - reach > ctx.height) return;

    const Material* m = ActiveMaterial();
    const MaterialEffect* effect = m ? m->Effect() : nullptr;
    DrawStyle style{color_, false, 0};
    // The effect starts from the renderer's colour with no silhouette and no crop, and can call
    // off the draw by returning false.
    if (effect && !effect->Shape(*m, style)) return;
    // In the picture's texels (top-down, unflipped): the drawn part, less the rows a
    // crop takes off the top of what is seen (the picture's bottom when flipped).
    const SpritePart part = sprite_->DrawPart();
    int x0 = part.local.x, x1 = part.local.x + part.local.width;
    int y0 = part.local.y, y1 = part.local.y + part.local.height;
    if (style.cropTop > 0) {
        // Rows are counted on the whole rectangle, not the trimmed part: 0.25 of 32 rows cuts 8,
        // which removes nothing more if trimming already starts at row 10. Flipped, the limit is
        // row 24 from the other end.
        const int cut = static_cast<int>(std::lround(std::clamp(style.cropTop, 0.0f, 1.0f) * r.height));
        if (fy) y1 = std::min(y1, r.height - cut);
        else y0 = std::max(y0, cut);
    }
    // A crop can take everything the trimmed part had left.
    if (x1 <= x0 || y1 <= y0) return;
    // Corners about the pivot, turned clockwise on screen by the object's rotation
    // (y points down in target pixels).
    const float a = -t->Rotation() * DEG2RAD, c = std::cos(a), sn = std::sin(a);
    // Positions come from the whole rectangle's size, so a trimmed part lands where it would in
    // the full picture; only the texel is moved to the part's place on its texture. With the part
    // starting at column 4, w 32 and kx 2, that column lies at 8, or at 24 when flipped, and reads
    // column sourceX either way.
    auto corner = [&](int x, int y) {
        const float lx = fx ? w - static_cast<float>(x) * kx : static_cast<float>(x) * kx;
        const float ly = fy ? h - static_cast<float>(y) * ky : static_cast<float>(y) * ky;
        const float dx = lx - px, dy = ly - py;
        const Vector2 at{p.x + dx * c - dy * sn, p.y + dx * sn + dy * c};
        const Vector2 texel{static_cast<float>(part.sourceX + x - part.local.x), static_cast<float>(part.sourceY + y - part.local.y)};
        return QuadCorner{at, texel};
    };
    const QuadCorner corners[4] = {corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y1)};
    // A silhouette keeps only the alpha of the style's tint, so it is drawn pure white.
    const Color tint = style.silhouette ? Color{1, 1, 1, style.tint.a} : style.tint;
    ctx.device->DrawQuad(part.texture, style.silhouette, corners, tint);
}

}  // namespace engine
