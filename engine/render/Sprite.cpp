/*
 * Trims a sprite to its visible pixels, has SpriteAtlas copy them, and remembers the texture
 * version copied, which Current() compares before DrawPart uses the page. A sheet's frames share
 * its texture but are sprites of their own, so packing the sheet does not pack them.
 */
#include "engine/render/Sprite.hpp"

#include "engine/render/SpriteAtlas.hpp"

#include <algorithm>

namespace engine {

bool Sprite::Pack() {
    if (!texture_) return false;
    if (Current()) return true;
    // The smallest rectangle holding every pixel that is not fully transparent.
    int x0 = rect_.width, y0 = rect_.height, x1 = -1, y1 = -1;
    for (int y = 0; y < rect_.height; ++y)
        for (int x = 0; x < rect_.width; ++x) {
            const int tx = rect_.x + x, ty = rect_.y + y;
            // Checked before the pixel is read; a rectangle reaching outside its texture stays
            // unpacked.
            if (tx < 0 || ty < 0 || tx >= texture_->Width() || ty >= texture_->Height()) return false;
            if ((texture_->Pixel(tx, ty) & 0xFFu) == 0) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return false;  // nothing shows: nothing to pack
    // Both bounds are inclusive, hence the + 1: columns 3 to 10 make a width of 8.
    const RectInt trim{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    const auto placed = SpriteAtlas::Pack(*texture_, {rect_.x + trim.x, rect_.y + trim.y, trim.width, trim.height}, rect_);
    if (!placed) return false;
    page_ = placed->page;
    pageX_ = placed->x;
    pageY_ = placed->y;
    trim_ = trim;
    packedVersion_ = texture_->Version();
    return true;
}

Sprite* Sprite::AddFrame(std::string name, RectInt rect, Vector2 pivot) {
    auto frame = std::make_unique<Sprite>();
    frame->Set(texture_, rect, pivot, pixelsPerUnit_);
    // Each frame is held by pointer, so the returned address survives later growth of the list.
    frames_.emplace_back(std::move(name), std::move(frame));
    return frames_.back().second.get();
}

Sprite* Sprite::FindFrame(const std::string& name) const {
    for (const auto& [n, s] : frames_)
        if (n == name) return s.get();
    return nullptr;
}

Asset* Sprite::SubAsset(const std::string& name) {
    // Without an owned texture, "texture" is looked up as a frame name like any other.
    if (name == "texture" && owned_) return owned_.get();
    Sprite* frame = FindFrame(name);
    // Frames are made before the sheet knows its path.
    if (frame && frame->Path().empty()) frame->SetIdentity(Path() + "#" + name, name);
    return frame;
}

}  // namespace engine
