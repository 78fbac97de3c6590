/*
 * Draws a text in the element's screen rectangle, keeping the built glyph quads from one draw to
 * the next. Setters and Reflect only mark the layout dirty; Draw rebuilds it when marked, or when
 * the glyph size or box differs from the last build. The glyph size comes from the font size and
 * the canvas scale, and the rest of the element's scale is applied as a stretch while drawing.
 */
#include "engine/ui/TextLabel.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/render/Font.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextLabel);

void TextLabel::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("text", text_);
    r("font", font_);
    r("fontSize", fontSize_);
    r("alignment", alignment_);
    r("wrap", wrap_);
    dirty_ = true;
}

void TextLabel::SetText(std::string_view text) {
    // The same text set again keeps the built layout.
    if (text == text_) return;
    text_.assign(text);
    dirty_ = true;
}
void TextLabel::SetFont(Font* font) {
    font_ = font;
    dirty_ = true;
}
void TextLabel::SetFontSize(float size) {
    fontSize_ = size;
    dirty_ = true;
}
void TextLabel::SetAlignment(TextAlignment a) {
    alignment_ = a;
    dirty_ = true;
}
void TextLabel::SetWrap(bool wrap) {
    wrap_ = wrap;
    dirty_ = true;
}

void TextLabel::Draw(RenderDevice& device, float alpha) {
    const float a = color_.a * alpha;
    if (a <= 0 || text_.empty()) return;
    const UiRect r = Rect()->ScreenRect();
    // Glyphs are made at the canvas's scale; the elements' own scales (a dialog
    // popping in) only stretch them, so an animation makes no new glyph sizes.
    const float s = std::fabs(GetTransform()->LossyScale().y);
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const float canvasScale = canvas ? canvas->ScaleFactor() : 1.0f;
    const int pixelSize = static_cast<int>(std::lround(fontSize_ * canvasScale));
    // Also keeps the divisions below from a zero font size or a zero stretch.
    if (pixelSize <= 0 || s <= 0) return;
    // Shown size over rasterised size: font size 24 at canvas scale 2 makes 48 pixel glyphs, so a
    // scale s of 3 gives 3 / (48 / 24) = 1.5.
    const float stretch = s / (static_cast<float>(pixelSize) / fontSize_);
    Font* font = font_ ? font_ : Font::Default();
    GlyphAtlas* atlas = font->Atlas(pixelSize);
    if (!atlas) return;
    // Laid out in glyph pixels: the box measured in them.
    const float boxW = r.width / stretch, boxH = r.height / stretch;
    if (dirty_ || pixelSize != builtPixelSize_ || boxW != builtWidth_ || boxH != builtHeight_) {
        TextLayout::Build(*atlas, text_, wrap_ ? boxW : 0, alignment_, boxW, boxH, quads_);
        builtPixelSize_ = pixelSize;
        builtWidth_ = boxW;
        builtHeight_ = boxH;
        // The early returns above leave the mark set, so a text changed while invisible is still
        // rebuilt at its next visible draw.
        dirty_ = false;
    }
    const Vector2 topLeft{r.x, static_cast<float>(device.Height()) - (r.y + r.height)};
    TextLayout::Draw(device, *atlas, quads_, topLeft, stretch, {color_.r, color_.g, color_.b, a});
}

}  // namespace engine
