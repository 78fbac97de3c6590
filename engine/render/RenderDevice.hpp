#pragma once
// An SDL renderer with the uploaded copies of the textures it drew: either the
// window's, or a software renderer drawing into an RGBA surface (headless captures,
// tests and benchmarks).
//
// Everything is drawn as triangles through one queue: consecutive draws from the
// same texture go out as a single geometry call, so a frame of sprites packed on
// one atlas page costs a handful of calls instead of one per sprite. Where the target
// multiplies exactly (a GL window: colour times a white texel is the colour), plain
// colours drawn while a texture with a white point is queued take their texels from
// that point and join its call, instead of breaking the run; off screen (SDL's software
// renderer, which the captures use) they keep their own calls. There too, a texture
// with no translucent pixel drawn at full alpha goes out without blending (the same
// pixels, with no read of what is under them: a ground drawn over the whole view).
#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Texture;

// Counted since the last ResetStats (the frame's start).
struct RenderStats {
    int drawCalls = 0;        // geometry calls sent to SDL
    int textureSwitches = 0;  // calls whose texture differs from the call before
    int quads = 0;
    int vertices = 0;         // corners sent, quads' and triangles' alike
    double presentMs = 0;     // the last Present: the queue sent, the driver's drawing, the swap
};

// One corner of a drawn quad: target pixel and texel of the source texture.
struct QuadCorner {
    Vector2 position;
    Vector2 texel;
};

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

    // A quad from a texture (null: a plain colour), tinted; the corners run round the
    // quad. white: the texture's white silhouette (alpha kept).
    void DrawQuad(const Texture* texture, bool white, const QuadCorner (&corners)[4], Color tint);
    // An axis-aligned quad: source texels onto target pixels.
    void DrawRect(const Texture* texture, bool white, SDL_FRect source, SDL_FRect target, Color tint);
    // Triangles with texture coordinates in 0..1 (no texture: vertex colours only).
    void DrawTriangles(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount);
    // Sends what is queued; drawing, reading and presenting do it themselves.
    void Flush();

    // Whether plain colours may join a queued texture through its white point.
    bool PlainColoursJoinTextures() const { return plainJoins_; }
    void SetPlainColoursJoinTextures(bool on);
    // Whether opaque textures drawn at full alpha go out without blending.
    bool OpaqueWithoutBlending() const { return opaqueUnblended_; }
    void SetOpaqueWithoutBlending(bool on);

    const RenderStats& Stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

    void Clear(Color c);
    void Present();
    // The drawn pixels (0xRRGGBBAA, row 0 at the top) into a texture of the target's size.
    bool ReadPixels(Texture& out);

    // Called when a texture dies, for every live device.
    static void ForgetTexture(uint64_t id);

private:
    RenderDevice() = default;
    struct Entry {
        SDL_Texture* normal = nullptr;
        SDL_Texture* white = nullptr;
        uint64_t normalVersion = 0;
        uint64_t whiteVersion = 0;
        bool opaque = false;  // every pixel of the last upload at full alpha
    };
    void Drop(uint64_t id);
    bool Track();
    // The queue for a texture (flushing another one first); source: the engine texture
    // it was uploaded from (null for plain colours).
    // unblended: the draw goes out without blending.
    void Use(SDL_Texture* texture, const Texture* source, bool unblended = false);
    // A plain colour's call: the queued texture's white point in 0..1, when it may join.
    bool JoinPlain(Vector2& uv);
    SDL_Texture* Resolve(const Texture* texture, bool white);
    // Whether the texture last resolved has no translucent pixel.
    bool ResolvedOpaque() const { return last_.opaque; }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off-screen only
    bool tracked_ = false;
    std::unordered_map<uint64_t, Entry> textures_;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    struct LastResolved {
        uint64_t id = 0, version = 0;
        bool white = false;
        bool opaque = false;
        SDL_Texture* sdl = nullptr;
    } last_;
    SDL_Texture* queued_ = nullptr;
    bool queuedWhite_ = false;  // the queued texture has a white point, at queuedWhiteUv_
    Vector2 queuedWhiteUv_;
    bool plainJoins_ = false;
    bool queuedUnblended_ = false;
    bool opaqueUnblended_ = false;
    SDL_Texture* lastSent_ = nullptr;
    bool sentAny_ = false;
    RenderStats stats_;
};

}  // namespace engine
