#pragma once
// An SDL renderer with the uploaded copies of the textures it drew: either the
// window's, or a software renderer drawing into an RGBA surface (headless captures,
// tests and benchmarks).
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class Texture;

class RenderDevice {
public:
    // Draws into an off-screen RGBA surface of the given size.
    static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height);
    // Draws into a window; null (error logged) when SDL cannot make the renderer.
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool vsync);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    SDL_Renderer* Sdl() const { return renderer_; }
    int Width() const;
    int Height() const;

    // The uploaded copy of a texture (refreshed when its pixels changed); white: the
    // copy with every pixel white, keeping alpha.
    SDL_Texture* Upload(const Texture& texture, bool white = false);
    // A 1x1 white texture for plain fills.
    SDL_Texture* WhitePixel();

    void Clear(Color c);
    void Present();
    // The drawn pixels (0xRRGGBBAA, row 0 at the top) into a texture of the target's size.
    bool ReadPixels(Texture& out) const;

    // Called when a texture dies, for every live device.
    static void ForgetTexture(uint64_t id);

private:
    RenderDevice() = default;
    struct Entry {
        SDL_Texture* normal = nullptr;
        SDL_Texture* white = nullptr;
        uint64_t normalVersion = 0;
        uint64_t whiteVersion = 0;
    };
    void Drop(uint64_t id);
    bool Track();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off-screen only
    SDL_Texture* whitePixel_ = nullptr;
    bool tracked_ = false;
    std::unordered_map<uint64_t, Entry> textures_;
};

}  // namespace engine
