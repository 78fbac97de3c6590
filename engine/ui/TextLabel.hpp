#pragma once
// A text in the element's rectangle: font, size in canvas units, colour, alignment,
// explicit line breaks and (with wrapping) breaks at word gaps. Glyphs are rasterised
// at the size the text is shown on screen.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.hpp"
#include "engine/render/TextAlignment.hpp"
#include "engine/render/TextLayout.hpp"

namespace engine {

class Font;

class TextLabel : public Graphic {
public:
    TextLabel() { raycastTarget_ = false; }

    const std::string& Text() const { return text_; }
    // Copied into the label's own room, which it keeps: a text written anew each time
    // allocates nothing once the room has grown to it.
    void SetText(std::string_view text);
    Font* GetFont() const { return font_; }
    void SetFont(Font* font);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap);

    void Draw(RenderDevice& device, float alpha) override;
    void Reflect(Reflector& r) override;

private:
    std::string text_;
    Font* font_ = nullptr;
    float fontSize_ = 24;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool wrap_ = true;

    // The layout of the last draw, rebuilt when something it depends on changes.
    std::vector<GlyphQuad> quads_;
    bool dirty_ = true;
    int builtPixelSize_ = 0;
    float builtWidth_ = -1, builtHeight_ = -1;
};

}  // namespace engine
