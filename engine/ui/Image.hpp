#pragma once
// A sprite stretched over the element's rectangle, tinted; without a sprite a plain
// rectangle of its colour.
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class Image : public Graphic {
public:
    Sprite* GetSprite() const { return sprite_; }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    // The rectangle takes the sprite's size in pixels.
    void SetNativeSize();

    void Draw(RenderDevice& device, float alpha) override;
    void Reflect(Reflector& r) override;

private:
    Sprite* sprite_ = nullptr;
};

}  // namespace engine
