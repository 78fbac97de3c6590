#pragma once
// An RGBA8 image made when content loads (generated from text sources). Renderers
// upload it on first use.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.hpp"

namespace engine {

class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), 0) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Row-major, row 0 at the top; each pixel 0xRRGGBBAA.
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    std::vector<uint32_t>& MutablePixels() {
        ++version_;
        return pixels_;
    }
    uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
    void SetPixel(int x, int y, uint32_t rgba) {
        pixels_[static_cast<size_t>(y * width_ + x)] = rgba;
        ++version_;
    }
    // Changes whenever the pixels change, so that uploaded copies know to refresh.
    uint64_t Version() const { return version_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace engine
