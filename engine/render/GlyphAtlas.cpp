/*
 * Opens a font at one pixel size and turns code points into packed bitmaps on demand. Get looks in
 * the glyph map first; on a miss it renders the glyph, trims it to its covered pixels, places it
 * on the current shelf and copies it into the texture. Failures are remembered in the same map, so
 * a glyph is tried once.
 */
#include "engine/render/GlyphAtlas.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {

std::unique_ptr<GlyphAtlas> GlyphAtlas::Open(const std::string& file, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Text: cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 256);
    // The constructor is private, so std::make_unique cannot be used. From here on an early return
    // frees the atlas, and its destructor skips a font that is still null.
    std::unique_ptr<GlyphAtlas> a(new GlyphAtlas(SideFor(pixelSize)));
    a->pixelSize_ = pixelSize;
    a->font_ = TTF_OpenFont(file.c_str(), a->pixelSize_);
    if (!a->font_) {
        Log::Error("Text: cannot open the font \"" + file + "\": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(a->font_, TTF_HINTING_LIGHT);
    a->lineSkip_ = TTF_FontLineSkip(a->font_);
    a->height_ = TTF_FontHeight(a->font_);
    return a;
}

// Doubles from 256 until 16 glyphs of this size fit side by side, up to 2048: size 32 gives 512,
// while 256 would need 4096 and stops at 2048.
int GlyphAtlas::SideFor(int pixelSize) {
    int side = 256;
    while (side < pixelSize * 16 && side < 2048) side *= 2;
    return side;
}

GlyphAtlas::~GlyphAtlas() {
    if (font_) TTF_CloseFont(font_);
}

int GlyphAtlas::Kerning(uint32_t previous, uint32_t codePoint) const {
    // 0 stands for no previous glyph, so there is no pair to kern.
    if (!previous) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font_, previous, codePoint);
}

const Glyph& GlyphAtlas::Get(uint32_t codePoint) {
    auto found = glyphs_.find(codePoint);
    if (found != glyphs_.end()) return found->second;
    // The entry is added before rendering, so each early return below leaves a remembered, not
    // present glyph. References into an unordered_map survive later insertions, so callers may
    // keep the result while the atlas lives.
    Glyph& g = glyphs_[codePoint];
    if (!TTF_GlyphIsProvided32(font_, codePoint)) return g;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return g;
    g.advance = advance;
    // Only the negative part counts here; the first covered column x0 is added once the glyph is
    // placed. A minX of -2 with x0 = 0 gives -2.
    g.offsetX = std::min(minX, 0);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, codePoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return g;
    // Only the covered pixels are kept: the rendered surface is a whole line tall, and
    // every empty pixel of it would be filled again with each glyph drawn.
    SDL_LockSurface(s);
    // RGBA8888 is a packed format with alpha in the low byte of the 32-bit value on any byte
    // order. Pitch is in bytes, hence the byte pointer for the row step.
    auto alphaAt = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch)[x] &
               0xFFu;
    };
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) {  // a space: advance only
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return g;
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // The extra 1 is the gap that keeps neighbours apart when sampled. On a 256 texture with the
    // pen at 240, a glyph 20 wide needs 261, so it starts a new shelf below the tallest glyph of
    // this one.
    if (penX_ + w + 1 > side_) {
        penX_ = 1;
        penY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    // The second test catches a glyph too wide even for an empty shelf. The glyph keeps its
    // advance, so the text after it stays in place.
    if (penY_ + h + 1 > side_ || w + 2 > side_) {
        if (!fullReported_) Log::Warning("Text: the glyph atlas is full; further glyphs are not drawn");
        fullReported_ = true;
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return g;
    }
    auto& px = texture_.MutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(penY_ + y) * side_ + penX_ + x] = 0xFFFFFF00u | alphaAt(x0 + x, y0 + y);
    SDL_UnlockSurface(s);
    g.x = penX_;
    g.y = penY_;
    g.width = w;
    g.height = h;
    g.offsetX += x0;
    g.offsetY = y0;
    g.present = true;
    penX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    SDL_FreeSurface(s);
    return g;
}

}  // namespace engine
