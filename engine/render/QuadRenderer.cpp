#include "engine/render/QuadRenderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(QuadRenderer);

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
int Px(float v) { return static_cast<int>(std::lround(v)); }

void DrawLayer(RenderContext& ctx, SDL_Texture* tex, const Texture& t, float tileW, float tileH, Vector2 offset, float x0,
               float y0, float x1, float y1, Uint8 alpha) {
    SDL_SetTextureAlphaMod(tex, alpha);
    // The pattern at world point w is the texture at (w + offset) / tile size.
    const int i0 = static_cast<int>(std::floor((x0 + offset.x) / tileW));
    const int i1 = static_cast<int>(std::floor((x1 + offset.x) / tileW));
    const int j0 = static_cast<int>(std::floor((y0 + offset.y) / tileH));
    const int j1 = static_cast<int>(std::floor((y1 + offset.y) / tileH));
    const SDL_Rect src{0, 0, t.Width(), t.Height()};
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const Vector2 lo = ctx.ToPixel({i * tileW - offset.x, (j + 1) * tileH - offset.y});
            const Vector2 hi = ctx.ToPixel({(i + 1) * tileW - offset.x, j * tileH - offset.y});
            // Whole pixel edges shared by neighbours: no seams.
            const SDL_Rect dst{Px(lo.x), Px(lo.y), Px(hi.x) - Px(lo.x), Px(hi.y) - Px(lo.y)};
            SDL_RenderCopy(ctx.device->Sdl(), tex, &src, &dst);
        }
}

void DrawRing(RenderContext& ctx, Vector2 center, float radius, float width, Color color) {
    constexpr int SEGMENTS = 96;
    static thread_local std::vector<SDL_Vertex> verts;
    static thread_local std::vector<int> indices;
    verts.clear();
    indices.clear();
    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    const float inner = std::max(radius - width * 0.5f, 0.0f), outer = radius + width * 0.5f;
    for (int k = 0; k <= SEGMENTS; ++k) {
        const float a = 2 * PI * static_cast<float>(k) / SEGMENTS;
        const Vector2 d{std::cos(a), std::sin(a)};
        const Vector2 o = ctx.ToPixel(center + d * outer), in = ctx.ToPixel(center + d * inner);
        verts.push_back({{o.x, o.y}, c, {0, 0}});
        verts.push_back({{in.x, in.y}, c, {0, 0}});
        if (k > 0)
            for (int q : {-2, -1, 0, -1, 1, 0}) indices.push_back(2 * k + q);
    }
    SDL_RenderGeometry(ctx.device->Sdl(), nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}
}  // namespace

void QuadRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r("color", color_);
}

Bounds QuadRenderer::GetBounds() const {
    const Vector3 s = GetTransform()->LossyScale();
    return {GetTransform()->Position(), {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, 0}};
}

void QuadRenderer::Draw(RenderContext& ctx) {
    const Vector3 pos = GetTransform()->Position();
    const Vector3 s = GetTransform()->LossyScale();
    const float hw = std::fabs(s.x) * 0.5f, hh = std::fabs(s.y) * 0.5f;
    const float x0 = pos.x - hw, x1 = pos.x + hw, y0 = pos.y - hh, y1 = pos.y + hh;
    const Vector2 tl = ctx.ToPixel({x0, y1}), br = ctx.ToPixel({x1, y0});
    const SDL_Rect clip{Px(tl.x), Px(tl.y), Px(br.x) - Px(tl.x), Px(br.y) - Px(tl.y)};
    if (clip.w <= 0 || clip.h <= 0) return;
    const Material* m = ActiveMaterial();
    const RenderMode mode = m ? m->Mode() : RenderMode::Normal;
    if (mode == RenderMode::EndlessBackground) {
        SDL_RenderSetClipRect(ctx.device->Sdl(), &clip);
        DrawTiled(ctx, *m, x0, y0, x1, y1);
        SDL_RenderSetClipRect(ctx.device->Sdl(), nullptr);
        return;
    }
    const Texture* t = m ? m->MainTexture() : nullptr;
    SDL_Texture* tex = t ? ctx.device->Upload(*t, mode == RenderMode::WhiteFlash) : ctx.device->WhitePixel();
    if (!tex) return;
    SDL_SetTextureColorMod(tex, ToByte(color_.r), ToByte(color_.g), ToByte(color_.b));
    SDL_SetTextureAlphaMod(tex, ToByte(color_.a));
    SDL_RenderCopy(ctx.device->Sdl(), tex, nullptr, &clip);
}

void QuadRenderer::DrawTiled(RenderContext& ctx, const Material& m, float x0, float y0, float x1, float y1) {
    const Texture* t = m.MainTexture();
    SDL_Texture* tex = t ? ctx.device->Upload(*t) : nullptr;
    if (tex) {
        float ppu = m.GetFloat("_PixelsPerUnit");
        if (ppu <= 0) ppu = 100;
        const float tileW = static_cast<float>(t->Width()) / ppu, tileH = static_cast<float>(t->Height()) / ppu;
        SDL_SetTextureColorMod(tex, ToByte(color_.r), ToByte(color_.g), ToByte(color_.b));
        const Vector4 base = m.GetVector("_ResetOffset");
        DrawLayer(ctx, tex, *t, tileW, tileH, {base.x, base.y}, x0, y0, x1, y1, ToByte(color_.a));
        if (m.GetInt("_Resetting") == 1) {
            const Vector4 temp = m.GetVector("_TempResetOffset");
            const float blend = std::clamp(m.GetFloat("_ResetBlend"), 0.0f, 1.0f);
            DrawLayer(ctx, tex, *t, tileW, tileH, {base.x + temp.x, base.y + temp.y}, x0, y0, x1, y1, ToByte(blend * color_.a));
        }
    }
    const float radius = m.GetFloat("_Shockwave");
    if (radius > 0) {
        const Vector4 center = m.GetVector("_PlayerPosition");
        const float width = m.HasProperty("_ShockwaveWidth") ? m.GetFloat("_ShockwaveWidth") : 0.3f;
        const Vector4 c = m.HasProperty("_ShockwaveColor") ? m.GetVector("_ShockwaveColor") : Vector4{1, 1, 1, 0.5f};
        DrawRing(ctx, {center.x, center.y}, radius, width, {c.x, c.y, c.z, c.w});
    }
}

}  // namespace engine
