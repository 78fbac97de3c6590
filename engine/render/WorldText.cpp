/*
 * Shows a string at the object's position and keeps its glyph layout until something that shapes
 * it changes. Setters for text, font, size and alignment mark the layout dirty; colour and
 * pixelsPerUnit only matter when drawing and do not. Draw calls Layout, which rebuilds the quads
 * if needed, and then places the block by the measured blockSize_ that GetBounds and MayBeVisible
 * also use.
 */
#include "engine/render/WorldText.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/GlyphAtlas.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(WorldText);

void WorldText::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r("text", text_);
    r("font", font_);
    r("fontSize", fontSize_);
    r("pixelsPerUnit", pixelsPerUnit_);
    r("color", color_);
    r("alignment", alignment_);
    // Reflection reaches the fields without going through the setters, so the layout is assumed
    // stale.
    dirty_ = true;
}

void WorldText::SetText(std::string text) {
    // Setting the same text again, say every frame, costs no new layout.
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}
void WorldText::SetFont(Font* font) {
    font_ = font;
    dirty_ = true;
}
void WorldText::SetFontSize(int px) {
    fontSize_ = px;
    dirty_ = true;
}
void WorldText::SetAlignment(TextAlignment a) {
    alignment_ = a;
    dirty_ = true;
}

// Without an atlas it returns null and stays dirty, so a later Draw tries again. The block is laid
// out in a box of its own size: alignment here only shifts lines against each other, and Draw
// places the whole block.
GlyphAtlas* WorldText::Layout() {
    Font* font = font_ ? font_ : Font::Default();
    GlyphAtlas* atlas = font->Atlas(fontSize_);
    if (atlas && dirty_) {
        // One step to a longer text's size rather than doubling up to it.
        if (quads_.capacity() < text_.size()) quads_.reserve(text_.size());
        blockSize_ = TextLayout::Build(*atlas, text_, 0, alignment_, 0, 0, quads_);
        dirty_ = false;
    }
    return atlas;
}

Bounds WorldText::GetBounds() const {
    const Vector3 pos = GetTransform()->Position();
    const Vector3 s = GetTransform()->LossyScale();
    const float w = blockSize_.x / pixelsPerUnit_ * std::fabs(s.x), h = blockSize_.y / pixelsPerUnit_ * std::fabs(s.y);
    // The centre lies half a block right of and below the position for UpperLeft (factors 0), and
    // on it for MiddleCenter (0.5).
    return {{pos.x + w * (0.5f - HorizontalFactor(alignment_)), pos.y - h * (0.5f - VerticalFactor(alignment_)), pos.z},
            {w * 0.5f, h * 0.5f, 0}};
}

bool WorldText::MayBeVisible(const RenderContext& ctx) const {
    if (text_.empty() || color_.a <= 0) return false;
    // Only Draw measures the text, so a dirty label rejected here by its old size might never be
    // laid out again.
    if (dirty_) return true;  // not measured yet
    const Vector3 s = GetTransform()->LossyScale();
    const float w = blockSize_.x / pixelsPerUnit_ * std::fabs(s.x), h = blockSize_.y / pixelsPerUnit_ * std::fabs(s.y);
    const Vector3 p = GetTransform()->Position();
    // The block lies within its size of the position, whatever the alignment.
    return std::fabs(p.x - ctx.cameraCenter.x) <= ctx.ViewHalfWidth() + w &&
           std::fabs(p.y - ctx.cameraCenter.y) <= ctx.ViewHalfHeight() + h;
}

void WorldText::Draw(RenderContext& ctx) {
    if (text_.empty() || color_.a <= 0) return;
    GlyphAtlas* atlas = Layout();
    if (!atlas) return;
    const Vector3 s = GetTransform()->LossyScale();
    // The vertical scale serves both axes, so glyphs keep their proportions. A view of 50 pixels
    // per unit, a label of 100 and a scale of 2 give 1.
    const float scale = ctx.pixelsPerUnit / pixelsPerUnit_ * std::fabs(s.y);
    if (scale <= 0) return;
    const Vector2 p = ctx.ToPixel(GetTransform()->Position().XY());
    const Vector2 origin{p.x - blockSize_.x * scale * HorizontalFactor(alignment_),
                         p.y - blockSize_.y * scale * VerticalFactor(alignment_)};
    if (origin.x > ctx.width || origin.y > ctx.height || origin.x + blockSize_.x * scale < 0 ||
        origin.y + blockSize_.y * scale < 0)
        return;
    TextLayout::Draw(*ctx.device, *atlas, quads_, origin, scale, color_);
}

}  // namespace engine
