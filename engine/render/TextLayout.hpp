#pragma once
// Lays a UTF-8 text out in glyphs of one atlas: explicit line breaks, optional word
// wrapping at a width, and alignment of every line within a box. Positions are atlas
// pixels from the box's top left, y down. Drawing sends all glyphs of a text to the
// device in one batch.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/TextAlignment.hpp"

namespace engine {

class GlyphAtlas;
class RenderDevice;

struct GlyphQuad {
    float x, y, width, height;  // layout pixels
    int srcX, srcY;             // atlas pixels
};

class TextLayout {
public:
    // maxWidth <= 0: no wrapping. boxWidth and boxHeight place the block (0: the
    // block's own size). Fills quads (cleared first) and returns the block's size.
    static Vector2 Build(GlyphAtlas& atlas, const std::string& text, float maxWidth, TextAlignment alignment,
                         float boxWidth, float boxHeight, std::vector<GlyphQuad>& quads);

    // Draws quads with their layout pixel (0, 0) at origin (target pixels), scaled.
    static void Draw(RenderDevice& device, GlyphAtlas& atlas, const std::vector<GlyphQuad>& quads, Vector2 origin,
                     float scale, Color color);

    // Decodes the next code point; invalid bytes give U+FFFD.
    static uint32_t NextCodePoint(const std::string& s, size_t& i);
};

}  // namespace engine
