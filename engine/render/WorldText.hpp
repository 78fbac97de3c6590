#pragma once
// A text label in the world (damage numbers): glyphs from the font's cached atlas at
// fontSize pixels, shown fontSize / pixelsPerUnit world units tall at scale 1, placed
// by its alignment around the object's position.
#include <string>
#include <vector>

#include "engine/render/Renderer.hpp"
#include "engine/render/TextAlignment.hpp"
#include "engine/render/TextLayout.hpp"

namespace engine {

class Font;

class WorldText : public Renderer {
public:
    // Room for a short text's glyphs from the start: pooled labels (damage numbers)
    // then lay out new texts without allocating while the battle runs.
    static constexpr size_t RESERVED_GLYPHS = 8;
    WorldText() { quads_.reserve(RESERVED_GLYPHS); }

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    Font* GetFont() const { return font_; }
    void SetFont(Font* font);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int px);
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 100; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a);

    Bounds GetBounds() const override;
    bool MayBeVisible(const RenderContext& ctx) const override;
    void Draw(RenderContext& ctx) override;
    void Reflect(Reflector& r) override;

private:
    class GlyphAtlas* Layout();

    std::string text_;
    Font* font_ = nullptr;
    int fontSize_ = 32;
    float pixelsPerUnit_ = 100;
    Color color_ = Color::White();
    TextAlignment alignment_ = TextAlignment::MiddleCenter;

    std::vector<GlyphQuad> quads_;
    Vector2 blockSize_;
    bool dirty_ = true;
};

}  // namespace engine
