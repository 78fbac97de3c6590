#include "engine/ui/Image.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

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
    SDL_Texture* tex = nullptr;
    SDL_Rect src{0, 0, 1, 1};
    if (sprite_ && sprite_->GetTexture()) {
        tex = device.Upload(*sprite_->GetTexture());
        const RectInt& s = sprite_->Rect();
        src = {s.x, s.y, s.width, s.height};
    }
    if (!tex) tex = device.WhitePixel();
    if (!tex) return;
    SDL_SetTextureColorMod(tex, ToByte(color_.r), ToByte(color_.g), ToByte(color_.b));
    SDL_SetTextureAlphaMod(tex, ToByte(a));
    SDL_RenderCopyF(device.Sdl(), tex, &src, &dst);
}

}  // namespace engine
