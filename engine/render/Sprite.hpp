#pragma once
// A rectangle of a texture with a pivot and a pixels-per-unit scale. A sprite made
// from a content source owns its texture, which content names as "file.json#texture";
// a sprite sheet's frames are sprites on the same texture, named "file.json#frame".
//
// A packed sprite also has a copy on a shared atlas page and is drawn from there (so
// that sprites batch), its fully transparent margins left out (less to fill); should
// its texture's pixels change later, it is drawn whole from the texture again.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
};

// What a renderer draws of a sprite: the part of its rectangle that is drawn (texels
// from the rectangle's top left) and where that part lies on the texture drawn from.
struct SpritePart {
    const Texture* texture = nullptr;
    RectInt local;
    int sourceX = 0, sourceY = 0;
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
        page_ = nullptr;
    }
    // A sprite covering all of a texture that it keeps.
    void SetOwned(std::unique_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
        owned_ = std::move(texture);
        Set(owned_.get(), {0, 0, owned_->Width(), owned_->Height()}, pivot, pixelsPerUnit);
    }

    // Copies the sprite's pixels onto an atlas page; false when it stays on its own
    // texture (too large, or no texture).
    bool Pack();
    bool Packed() const { return page_ != nullptr; }
    // What to draw: the trimmed copy on the atlas page while it is current, else the
    // whole rectangle of the texture.
    SpritePart DrawPart() const {
        if (Current()) return {page_, trim_, pageX_, pageY_};
        return {texture_, {0, 0, rect_.width, rect_.height}, rect_.x, rect_.y};
    }

    // A frame of a sheet: a sprite on this sprite's texture, owned by this one.
    Sprite* AddFrame(std::string name, RectInt rect, Vector2 pivot);
    size_t FrameCount() const { return frames_.size(); }
    Sprite* Frame(size_t index) const { return index < frames_.size() ? frames_[index].second.get() : nullptr; }
    Sprite* FindFrame(const std::string& name) const;

    Asset* SubAsset(const std::string& name) override;

private:
    bool Current() const { return page_ && texture_ && texture_->Version() == packedVersion_; }

    Texture* texture_ = nullptr;
    RectInt rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    std::unique_ptr<Texture> owned_;
    Texture* page_ = nullptr;
    int pageX_ = 0, pageY_ = 0;
    RectInt trim_;
    uint64_t packedVersion_ = 0;
    std::vector<std::pair<std::string, std::unique_ptr<Sprite>>> frames_;
};

}  // namespace engine
