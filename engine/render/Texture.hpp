#pragma once
// An RGBA8 image made when content loads (generated from text sources). Renderers
// upload it on first use and again whenever its version changes.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.hpp"

namespace engine {

class Texture : public Asset {
public:
    Texture() : id_(NextId()) {}
    Texture(int width, int height)
        : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
          pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0), id_(NextId()) {}
    ~Texture() override {
        if (destroyed_) destroyed_(id_);
    }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Row-major, row 0 at the top; each pixel 0xRRGGBBAA.
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    std::vector<uint32_t>& MutablePixels() {
        ++version_;
        return pixels_;
    }
    uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, uint32_t rgba) {
        pixels_[static_cast<size_t>(y) * width_ + x] = rgba;
        ++version_;
    }
    // Changes whenever the pixels change, so that uploaded copies know to refresh.
    uint64_t Version() const { return version_; }
    // Never reused within a process: uploaded copies are keyed by it.
    uint64_t Id() const { return id_; }

    // A point (in texels) inside a block of opaque white that any filtering there reads
    // alone: a renderer may draw plain colours from it, to stay on this texture. Negative
    // when the texture has none.
    float WhiteX() const { return whiteX_; }
    float WhiteY() const { return whiteY_; }
    bool HasWhitePoint() const { return whiteX_ >= 0; }
    void SetWhitePoint(float x, float y) {
        whiteX_ = x;
        whiteY_ = y;
    }

    // The renderer learns here that a texture is gone, to drop its uploaded copy.
    using DestroyedHook = void (*)(uint64_t id);
    static void SetDestroyedHook(DestroyedHook hook) { destroyed_ = hook; }

private:
    static uint64_t NextId() {
        static uint64_t next = 0;
        return ++next;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
    uint64_t version_ = 1;
    uint64_t id_;
    float whiteX_ = -1, whiteY_ = -1;
    static inline DestroyedHook destroyed_ = nullptr;
};

}  // namespace engine
