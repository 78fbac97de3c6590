/*
 * Draws a sprite, or a plain tinted rectangle when there is no sprite texture, over the element's
 * screen rectangle. Draw takes that rectangle from the RectTransform, so the layout has to be
 * placed before it. Nothing is drawn when the combined alpha or the rectangle's size is not
 * positive.
 */
#include "engine/ui/Image.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("sprite", sprite_);
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    Rect()->SetSize({static_cast<float>(sprite_->Rect().width), static_cast<float>(sprite_->Rect().height)});
}

void Image::Draw(RenderDevice& device, float alpha) {
    const float a = color_.a * alpha;
    if (a <= 0) return;
    const UiRect r = Rect()->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return;
    // Screen rectangles have y up from the bottom; dst has y down from the top. On a device 600
    // high, a rectangle at y 100 and 50 high starts at 600 - 150 = 450.
    const SDL_FRect dst{r.x, static_cast<float>(device.Height()) - (r.y + r.height), r.width, r.height};
    const Color tint{color_.r, color_.g, color_.b, a};
    if (sprite_ && sprite_->GetTexture()) {
        // The drawn part's share of the whole sprite, stretched as the whole would be.
        const SpritePart part = sprite_->DrawPart();
        const RectInt& whole = sprite_->Rect();
        if (whole.width <= 0 || whole.height <= 0) return;
        // Screen pixels per sprite pixel: a sprite 100 wide shown 200 wide has kx 2, so a part at
        // local x 10 and 30 wide lands 20 in and 60 wide. The check above keeps the divisors from
        // zero.
        const float kx = dst.w / static_cast<float>(whole.width), ky = dst.h / static_cast<float>(whole.height);
        const SDL_FRect to{dst.x + static_cast<float>(part.local.x) * kx, dst.y + static_cast<float>(part.local.y) * ky,
                           static_cast<float>(part.local.width) * kx, static_cast<float>(part.local.height) * ky};
        device.DrawRect(part.texture, false,
                        {static_cast<float>(part.sourceX), static_cast<float>(part.sourceY),
                         static_cast<float>(part.local.width), static_cast<float>(part.local.height)},
                        to, tint);
    } else {
        device.DrawRect(nullptr, false, {0, 0, 1, 1}, dst, tint);
    }
}

}  // namespace engine
