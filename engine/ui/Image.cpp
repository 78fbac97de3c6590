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
    const SDL_FRect dst{r.x, static_cast<float>(device.Height()) - (r.y + r.height), r.width, r.height};
    const Color tint{color_.r, color_.g, color_.b, a};
    if (sprite_ && sprite_->GetTexture()) {
        const RectInt s = sprite_->DrawRect();
        device.DrawRect(sprite_->DrawTexture(), false,
                        {static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.width),
                         static_cast<float>(s.height)},
                        dst, tint);
    } else {
        device.DrawRect(nullptr, false, {0, 0, 1, 1}, dst, tint);
    }
}

}  // namespace engine
