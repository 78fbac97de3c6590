/*
 * Hands out one glyph atlas per pixel size for a font family, opening each on first request and
 * owning it from then on.
 */
#include "engine/render/Font.hpp"

#include <algorithm>

namespace engine {

Font::Font(std::string family) : family_(std::move(family)) {}

Font* Font::Default() {
    static Font font(DEFAULT_FAMILY);
    return &font;
}

bool Font::ValidFamily(const std::string& family) {
    if (family.empty() || family.size() > 64) return false;
    return std::all_of(family.begin(), family.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

GlyphAtlas* Font::Atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 256);
    auto it = atlases_.find(pixelSize);
    if (it != atlases_.end()) return it->second.get();
    // After one failed open no new size is tried, so text drawn every frame does not repeat the
    // attempt; cached sizes are still returned.
    if (failed_) return nullptr;
    auto atlas = GlyphAtlas::Open(File(), pixelSize);
    if (!atlas) {
        failed_ = true;
        return nullptr;
    }
    return (atlases_[pixelSize] = std::move(atlas)).get();
}

}  // namespace engine
