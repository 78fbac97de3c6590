#include "engine/render/SpriteRenderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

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

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!sprite_ || !sprite_->GetTexture() || color_.a <= 0) return;
    const Transform* t = GetTransform();
    const Vector3 pos = t->Position();
    const Vector3 s = t->LossyScale();
    const bool fx = flipX_ != (s.x < 0);
    const bool fy = flipY_ != (s.y < 0);
    const RectInt& r = sprite_->Rect();
    const float toPx = ctx.pixelsPerUnit / sprite_->PixelsPerUnit();
    const float w = r.width * toPx * std::fabs(s.x);
    const float h = r.height * toPx * std::fabs(s.y);
    if (w <= 0 || h <= 0) return;
    // The pivot as an offset from the drawn rectangle's top left; flipping mirrors
    // the picture about the pivot.
    float px = sprite_->Pivot().x * w;
    float py = (1 - sprite_->Pivot().y) * h;
    if (fx) px = w - px;
    if (fy) py = h - py;

    const Vector2 p = ctx.ToPixel(pos.XY());
    const float reach = std::max(w, h) * 1.5f;
    if (p.x + reach < 0 || p.x - reach > ctx.width || p.y + reach < 0 || p.y - reach > ctx.height) return;

    const Material* m = ActiveMaterial();
    const RenderMode mode = m ? m->Mode() : RenderMode::Normal;
    SDL_Rect src{r.x, r.y, r.width, r.height};
    float drawnH = h;
    if (mode == RenderMode::Wipe) {
        // The top part goes first: t of the height is hidden.
        const float wipe = std::clamp(m->GetFloat("_Wipe"), 0.0f, 1.0f);
        const int cut = static_cast<int>(std::lround(wipe * r.height));
        if (cut >= r.height) return;
        src.h = r.height - cut;
        if (!fy) src.y += cut;
        drawnH = h * static_cast<float>(src.h) / static_cast<float>(r.height);
        py -= h - drawnH;
    }
    const bool white = mode == RenderMode::WhiteFlash;
    SDL_Texture* tex = ctx.device->Upload(*sprite_->GetTexture(), white);
    if (!tex) return;
    if (white) SDL_SetTextureColorMod(tex, 255, 255, 255);
    else SDL_SetTextureColorMod(tex, ToByte(color_.r), ToByte(color_.g), ToByte(color_.b));
    SDL_SetTextureAlphaMod(tex, ToByte(color_.a));
    const SDL_FRect dst{p.x - px, p.y - py, w, drawnH};
    const SDL_FPoint center{px, py};
    const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(ctx.device->Sdl(), tex, &src, &dst, -t->Rotation(), &center, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace engine
