#include "engine/render/Sprite.hpp"

#include "engine/render/SpriteAtlas.hpp"

namespace engine {

bool Sprite::Pack() {
    if (!texture_) return false;
    if (Current()) return true;
    const auto placed = SpriteAtlas::Pack(*texture_, rect_);
    if (!placed) return false;
    page_ = placed->page;
    pageX_ = placed->x;
    pageY_ = placed->y;
    packedVersion_ = texture_->Version();
    return true;
}

Sprite* Sprite::AddFrame(std::string name, RectInt rect, Vector2 pivot) {
    auto frame = std::make_unique<Sprite>();
    frame->Set(texture_, rect, pivot, pixelsPerUnit_);
    frames_.emplace_back(std::move(name), std::move(frame));
    return frames_.back().second.get();
}

Sprite* Sprite::FindFrame(const std::string& name) const {
    for (const auto& [n, s] : frames_)
        if (n == name) return s.get();
    return nullptr;
}

Asset* Sprite::SubAsset(const std::string& name) {
    if (name == "texture" && owned_) return owned_.get();
    Sprite* frame = FindFrame(name);
    // Frames are made before the sheet knows its path.
    if (frame && frame->Path().empty()) frame->SetIdentity(Path() + "#" + name, name);
    return frame;
}

}  // namespace engine
