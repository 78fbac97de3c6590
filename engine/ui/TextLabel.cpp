#include "engine/ui/TextLabel.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/ui/Font.hpp"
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

void TextLabel::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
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
    const Vector3 scale = GetTransform()->LossyScale();
    const float s = std::fabs(scale.y);
    const int pixelSize = static_cast<int>(std::lround(fontSize_ * s));
    if (pixelSize <= 0) return;
    Font* font = font_ ? font_ : Font::Default();
    GlyphAtlas* atlas = font->Atlas(pixelSize);
    if (!atlas) return;
    if (dirty_ || pixelSize != builtPixelSize_ || r.width != builtWidth_ || r.height != builtHeight_) {
        TextLayout::Build(*atlas, text_, wrap_ ? r.width : 0, alignment_, r.width, r.height, quads_);
        builtPixelSize_ = pixelSize;
        builtWidth_ = r.width;
        builtHeight_ = r.height;
        dirty_ = false;
    }
    const Vector2 topLeft{r.x, static_cast<float>(device.Height()) - (r.y + r.height)};
    TextLayout::Draw(device, *atlas, quads_, topLeft, 1.0f, {color_.r, color_.g, color_.b, a});
}

}  // namespace engine
