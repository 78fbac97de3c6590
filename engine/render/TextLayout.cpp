/*
 * Turns a UTF-8 string into placed glyph quads and sends such quads to the device. Build decodes
 * the text one code point at a time, sets every line from x = 0 while noting which range of quads
 * it owns, and shifts each range to its aligned place once the widest line is known. Draw only
 * reads the finished quads, so one layout can be drawn again at other origins, scales and colours.
 */
#include "engine/render/TextLayout.hpp"

#include <algorithm>

#include "engine/render/RenderDevice.hpp"
#include "engine/render/GlyphAtlas.hpp"

namespace engine {
namespace {
struct Line {
    size_t first, last;  // quads [first, last)
    float width;
};
}  // namespace

uint32_t TextLayout::NextCodePoint(const std::string& s, size_t& i) {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = b(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text uses up the remaining bytes and gives a single
    // U+FFFD.
    if (i + extra >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence without consuming it, so that byte is
            // decoded afresh: C3 41 gives U+FFFD and then 'A'.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

Vector2 TextLayout::Build(GlyphAtlas& atlas, const std::string& text, float maxWidth, TextAlignment alignment,
                          float boxWidth, float boxHeight, std::vector<GlyphQuad>& quads) {
    quads.clear();
    static thread_local std::vector<Line> lines;
    lines.clear();
    lines.push_back({0, 0, 0});
    float pen = 0;
    uint32_t prev = 0;
    // The last break opportunity on the current line: the quad index after a space
    // and the pen there.
    size_t breakQuad = SIZE_MAX;
    float breakPen = 0;
    const float lineSkip = static_cast<float>(atlas.LineSkip());
    size_t i = 0;
    while (i < text.size()) {
        const uint32_t cp = NextCodePoint(text, i);
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.back().last = quads.size();
            lines.back().width = pen;
            lines.push_back({quads.size(), quads.size(), 0});
            pen = 0;
            prev = 0;
            breakQuad = SIZE_MAX;
            continue;
        }
        const Glyph& g = atlas.Get(cp);
        pen += static_cast<float>(atlas.Kerning(prev, cp));
        prev = cp;
        // A space never starts a wrap itself, so trailing spaces may pass maxWidth. A word with no
        // break opportunity before it on its line stays whole and overflows, and a break at the
        // line's very first quad is ignored, as it would leave an empty line.
        if (maxWidth > 0 && cp != ' ' && pen + g.advance > maxWidth && breakQuad != SIZE_MAX && breakQuad > lines.back().first) {
            // Move the current word down to a new line.
            const float shift = breakPen;
            lines.back().last = breakQuad;
            lines.back().width = breakPen;
            lines.push_back({breakQuad, breakQuad, 0});
            // The word's quads were placed against the old line, so they move left by the pen at
            // the break; the pen follows by the same amount.
            for (size_t k = breakQuad; k < quads.size(); ++k) quads[k].x -= shift;
            pen -= shift;
            breakQuad = SIZE_MAX;
        }
        if (g.present)
            quads.push_back({pen + g.offsetX, static_cast<float>(g.offsetY), static_cast<float>(g.width),
                             static_cast<float>(g.height), g.x, g.y});
        pen += static_cast<float>(g.advance);
        if (cp == ' ') {
            breakQuad = quads.size();
            breakPen = pen;
        }
    }
    lines.back().last = quads.size();
    lines.back().width = pen;

    float blockWidth = 0;
    for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
    // The last line adds its glyph height rather than a full skip: three lines with a skip of 20
    // and a height of 24 make 64.
    const float blockHeight = lineSkip * static_cast<float>(lines.size() - 1) + static_cast<float>(atlas.Height());
    const float bw = boxWidth > 0 ? boxWidth : blockWidth;
    const float bh = boxHeight > 0 ? boxHeight : blockHeight;
    const float hf = HorizontalFactor(alignment), vf = VerticalFactor(alignment);
    // A block 64 high in a box of 100 starts at 0, 18 or 36 for upper, middle or lower. A block
    // larger than its box gets a negative start and sticks out.
    const float top = (bh - blockHeight) * vf;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float left = (bw - l.width) * hf;
        const float y = top + lineSkip * static_cast<float>(li);
        for (size_t k = l.first; k < l.last; ++k) {
            quads[k].x += left;
            quads[k].y += y;
        }
    }
    return {blockWidth, blockHeight};
}

// The atlas must be the one given to Build, since the quads hold source positions within it.
void TextLayout::Draw(RenderDevice& device, GlyphAtlas& atlas, const std::vector<GlyphQuad>& quads, Vector2 origin,
                      float scale, Color color) {
    if (quads.empty() || color.a <= 0 || scale <= 0) return;
    for (const GlyphQuad& q : quads) {
        const float x0 = origin.x + q.x * scale, y0 = origin.y + q.y * scale;
        device.DrawRect(&atlas.AtlasTexture(), false,
                        {static_cast<float>(q.srcX), static_cast<float>(q.srcY), q.width, q.height},
                        {x0, y0, q.width * scale, q.height * scale}, color);
    }
}

}  // namespace engine
