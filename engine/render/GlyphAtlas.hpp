#pragma once
// The glyphs of one font at one pixel size, rasterised by SDL2_ttf on first use and
// packed into one texture (white, coverage in alpha) that text is drawn from.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas
    int offsetX = 0;                          // from the pen to the bitmap's left edge
    int offsetY = 0;                          // from the line's top to the bitmap's top
    int advance = 0;
    bool present = false;
};

class GlyphAtlas {
public:
    // Null (logged) when the font file cannot be opened.
    static std::unique_ptr<GlyphAtlas> Open(const std::string& file, int pixelSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of a code point; a glyph the font lacks, or that no longer fits,
    // comes back not present.
    const Glyph& Get(uint32_t codePoint);
    int Kerning(uint32_t previous, uint32_t codePoint) const;
    int LineSkip() const { return lineSkip_; }
    int Height() const { return height_; }
    int PixelSize() const { return pixelSize_; }
    const Texture& AtlasTexture() const { return texture_; }

private:
    explicit GlyphAtlas(int side) : side_(side), texture_(side, side) {}
    // The texture's side for a pixel size: room for a few hundred glyphs.
    static int SideFor(int pixelSize);

    TTF_Font* font_ = nullptr;
    int side_;
    int pixelSize_ = 0;
    int lineSkip_ = 0;
    int height_ = 0;
    Texture texture_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    // Shelf packing.
    int penX_ = 1, penY_ = 1, shelfHeight_ = 0;
    bool fullReported_ = false;
};

}  // namespace engine
