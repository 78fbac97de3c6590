#pragma once
// A rectangle of a texture with a pivot and a pixels-per-unit scale. A sprite made
// from a content source owns its texture, which content names as "file.json#texture".
#include <memory>
#include <string>

#include "engine/core/Asset.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
};

class Sprite : public Asset {
public:
    Texture* GetTexture() const { return texture_; }
    // In texture pixels, origin at the texture's top left.
    const RectInt& Rect() const { return rect_; }
    // Normalised within the rectangle: (0.5, 0) is the bottom centre.
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units at scale 1.
    Vector2 WorldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

    void Set(Texture* texture, RectInt rect, Vector2 pivot, float pixelsPerUnit) {
        texture_ = texture;
        rect_ = rect;
        pivot_ = pivot;
        pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    }
    // A sprite covering all of a texture that it keeps.
    void SetOwned(std::unique_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
        owned_ = std::move(texture);
        Set(owned_.get(), {0, 0, owned_->Width(), owned_->Height()}, pivot, pixelsPerUnit);
    }

    Asset* SubAsset(const std::string& name) override {
        if (name == "texture" && owned_) return owned_.get();
        return nullptr;
    }

private:
    Texture* texture_ = nullptr;
    RectInt rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    std::unique_ptr<Texture> owned_;
};

}  // namespace engine
