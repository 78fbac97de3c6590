#pragma once
// Draws a sprite at its object's position, rotation and scale, flipped and tinted,
// styled by its material's effect (a silhouette, a crop from the top).
#include "engine/core/Math.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    Sprite* GetSprite() const { return sprite_; }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // The drawn rectangle in world units (rotation included); at the object's
    // position with no size when there is no sprite.
    Bounds GetBounds() const override;
    bool MayBeVisible(const RenderContext& ctx) const override;
    void Draw(RenderContext& ctx) override;
    void Reflect(Reflector& r) override;

private:
    Sprite* sprite_ = nullptr;
    bool flipX_ = false;
    bool flipY_ = false;
    Color color_ = Color::White();
};

}  // namespace engine
