/*
 * Gathers quads and triangles into one vertex and index list and sends it to SDL in one call when
 * the texture or blending changes, or before a clear, a present or a read-back. Each device keeps
 * its own SDL copies of textures, made at their first draw and refreshed when the texture's
 * version changes. A draw first resolves its texture, then announces it through Use, and only then
 * appends vertices, since both steps may flush the list. Destroyed textures reach the live devices
 * through a shared list.
 */
#include "engine/render/RenderDevice.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
namespace {
// The live devices, in storage with nothing to destroy: a texture that dies during
// the process's exit may still look here, whatever order statics go in.
constexpr size_t MAX_DEVICES = 16;
struct DeviceList {
    RenderDevice* items[MAX_DEVICES];
    size_t count;
    bool Add(RenderDevice* d) {
        if (count == MAX_DEVICES) return false;
        items[count++] = d;
        return true;
    }
    void Remove(RenderDevice* d) {
        for (size_t i = 0; i < count; ++i)
            if (items[i] == d) {
                // The last device takes the free slot, so the items stay packed but their order
                // changes.
                items[i] = items[--count];
                return;
            }
    }
};
// Constant initialisation: the list is ready before other statics' constructors run.
constinit DeviceList liveDevices{{}, 0};

void OnTextureDestroyed(uint64_t id) { RenderDevice::ForgetTexture(id); }

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128, and 1 gives 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// Sizes below 1 are raised to 1. On a failure the half-built device is destroyed on return, which
// frees what it had made so far.
std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA8888);
    if (!d->surface_) {
        Log::Error(std::string("Render: cannot create an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
    if (!d->renderer_) {
        Log::Error(std::string("Render: cannot create the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    if (!d->Track()) return nullptr;
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool vsync) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    // Without an accelerated renderer, takes whatever SDL offers, with the same wish for vertical
    // sync.
    if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!d->renderer_) {
        Log::Error(std::string("Render: cannot create the window's renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    // SDL's software renderer fills plain triangles and blends texels by different
    // arithmetic; GL's modulate by white leaves the colour exact.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d->renderer_, &info) == 0 && info.name && SDL_strcmp(info.name, "software") != 0)
        d->plainJoins_ = d->opaqueUnblended_ = true;
    if (!d->Track()) return nullptr;
    return d;
}

void RenderDevice::SetPlainColoursJoinTextures(bool on) {
    if (on == plainJoins_) return;
    // What is queued goes out first, so that a batch is not built under two settings.
    Flush();
    plainJoins_ = on;
}

void RenderDevice::SetOpaqueWithoutBlending(bool on) {
    if (on == opaqueUnblended_) return;
    Flush();
    opaqueUnblended_ = on;
}

bool RenderDevice::Track() {
    if (!liveDevices.Add(this)) {
        Log::Error("Render: too many render targets at once");
        return false;
    }
    // Set only once the device is in the list, so the destructor removes only what was added.
    tracked_ = true;
    Texture::SetDestroyedHook(&OnTextureDestroyed);
    return true;
}

RenderDevice::~RenderDevice() {
    // Leaves the list first, so that a dying texture no longer reaches this device. Then textures
    // go before the renderer, since SDL frees a renderer's textures along with it, and the surface
    // goes last because the software renderer draws into it. Quads still queued are not sent.
    if (tracked_) liveDevices.Remove(this);
    for (auto& [id, e] : textures_) {
        if (e.normal) SDL_DestroyTexture(e.normal);
        if (e.white) SDL_DestroyTexture(e.white);
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int RenderDevice::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}
int RenderDevice::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void RenderDevice::ForgetTexture(uint64_t id) {
    for (size_t i = 0; i < liveDevices.count; ++i) liveDevices.items[i]->Drop(id);
}

void RenderDevice::Drop(uint64_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    // Otherwise Resolve could hand out the destroyed SDL texture from its shortcut.
    if (last_.id == id) last_ = {};
    // Quads waiting for this texture must be drawn while it still exists.
    if (queued_ && (queued_ == it->second.normal || queued_ == it->second.white)) {
        Flush();
        queued_ = nullptr;
        queuedWhite_ = queuedUnblended_ = false;
    }
    // Comes after the flush, which sets lastSent_ again. A later SDL texture may get the same
    // address and would wrongly count as no switch.
    if (lastSent_ == it->second.normal || lastSent_ == it->second.white) lastSent_ = nullptr;
    if (it->second.normal) SDL_DestroyTexture(it->second.normal);
    if (it->second.white) SDL_DestroyTexture(it->second.white);
    textures_.erase(it);
}

// Returns the SDL copy, made or refreshed as needed, or null for an empty texture or when SDL
// cannot make one. The normal and white copies have their own versions, since each is uploaded
// only when a draw asks for it.
SDL_Texture* RenderDevice::Upload(const Texture& texture, bool white) {
    if (texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
    Entry& e = textures_[texture.Id()];
    SDL_Texture*& slot = white ? e.white : e.normal;
    uint64_t& version = white ? e.whiteVersion : e.normalVersion;
    if (slot && version == texture.Version()) return slot;
    const auto& pixels = texture.Pixels();
    // Alpha is the low byte of an RGBA8888 pixel; a single texel below 255 makes the texture need
    // blending.
    e.opaque = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFu) == 0xFFu; });
    // Quads already queued from the old pixels go out with them.
    if (slot && slot == queued_) Flush();
    if (!slot) {
        slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, texture.Width(), texture.Height());
        if (!slot) {
            Log::Error(std::string("Render: cannot upload a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
    }
    if (white) {
        std::vector<uint32_t> px(texture.Pixels());
        // Sets red, green and blue to full and keeps the alpha: 0x20406080 becomes 0xFFFFFF80.
        for (auto& p : px) p |= 0xFFFFFF00u;
        SDL_UpdateTexture(slot, nullptr, px.data(), texture.Width() * 4);
    } else {
        SDL_UpdateTexture(slot, nullptr, texture.Pixels().data(), texture.Width() * 4);
    }
    version = texture.Version();
    return slot;
}

// Null in gives null out, meaning plain colour. Null for a real texture means the upload failed,
// so callers must check both.
SDL_Texture* RenderDevice::Resolve(const Texture* texture, bool white) {
    if (!texture) return nullptr;
    // Runs of draws from one texture (a page, a glyph atlas) skip the look-up.
    if (last_.sdl && last_.id == texture->Id() && last_.version == texture->Version() && last_.white == white)
        return last_.sdl;
    SDL_Texture* tex = Upload(*texture, white);
    const auto it = textures_.find(texture->Id());
    // A failed upload is stored as null, which the shortcut above does not accept, so the next
    // draw tries again.
    last_ = {texture->Id(), texture->Version(), white, tex && it != textures_.end() && it->second.opaque, tex};
    return tex;
}

// One SDL geometry call takes one texture and one blend mode, so a change of either ends the
// batch. The flush must come before the new state is stored, since it sends the old quads with the
// old state.
void RenderDevice::Use(SDL_Texture* texture, const Texture* source, bool unblended) {
    if ((texture != queued_ || unblended != queuedUnblended_) && !indices_.empty()) Flush();
    queuedUnblended_ = unblended;
    if (texture != queued_ || !source) {
        queuedWhite_ = source && source->HasWhitePoint();
        if (queuedWhite_)
            queuedWhiteUv_ = {source->WhiteX() / static_cast<float>(source->Width()),
                              source->WhiteY() / static_cast<float>(source->Height())};
    }
    queued_ = texture;
}

// Lets a plain colour sample the queued texture's white point instead of breaking the batch: text,
// a plain box and more text can go out in one call rather than three. An unblended batch is
// refused, as it would ignore the colour's alpha. When it returns false, uv is untouched.
bool RenderDevice::JoinPlain(Vector2& uv) {
    if (!plainJoins_ || !queued_ || !queuedWhite_ || queuedUnblended_) return false;
    uv = queuedWhiteUv_;
    return true;
}

void RenderDevice::Flush() {
    if (indices_.empty()) return;
    // A batch of plain colour has a null texture, so sentAny_ is needed to count the first one as
    // a switch.
    if (!sentAny_ || queued_ != lastSent_) ++stats_.textureSwitches;
    sentAny_ = true;
    lastSent_ = queued_;
    ++stats_.drawCalls;
    // SDL takes the texture's blend mode when the call is queued.
    if (queuedUnblended_) SDL_SetTextureBlendMode(queued_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, queued_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    // Restores the mode set at upload, which later blended batches from this texture rely on.
    if (queuedUnblended_) SDL_SetTextureBlendMode(queued_, SDL_BLENDMODE_BLEND);
    vertices_.clear();
    indices_.clear();
}

void RenderDevice::DrawQuad(const Texture* texture, bool white, const QuadCorner (&corners)[4], Color tint) {
    if (tint.a <= 0) return;
    // A joined plain colour puts every corner on the queued texture's white point.
    Vector2 scale{0, 0}, plain{0, 0};
    const bool joined = !texture && JoinPlain(plain);
    if (!joined) {
        SDL_Texture* tex = Resolve(texture, white);
        if (texture && !tex) return;
        // Blending is skipped only if neither the texels nor the tint let anything show through.
        // The test of tex comes first because Resolve leaves last_ alone for a null texture, so it
        // may still describe an earlier one.
        Use(tex, texture, opaqueUnblended_ && tex && ResolvedOpaque() && ToByte(tint.a) == 255);
        // Turns texels into SDL's 0 to 1 range: texel 16 of a 64 wide texture is 0.25.
        if (texture) scale = {1.0f / static_cast<float>(texture->Width()), 1.0f / static_cast<float>(texture->Height())};
    }
    const SDL_Color c{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    // Read after Use, which may have emptied the list.
    const int base = static_cast<int>(vertices_.size());
    for (const QuadCorner& k : corners)
        vertices_.push_back({{k.position.x, k.position.y}, c, {plain.x + k.texel.x * scale.x, plain.y + k.texel.y * scale.y}});
    // Two triangles sharing the diagonal from corner 0 to corner 2: with base 8 they are 8, 9, 10
    // and 8, 10, 11.
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    ++stats_.quads;
    stats_.vertices += 4;
}

void RenderDevice::DrawRect(const Texture* texture, bool white, SDL_FRect s, SDL_FRect d, Color tint) {
    const QuadCorner corners[4] = {{{d.x, d.y}, {s.x, s.y}},
                                   {{d.x + d.w, d.y}, {s.x + s.w, s.y}},
                                   {{d.x + d.w, d.y + d.h}, {s.x + s.w, s.y + s.h}},
                                   {{d.x, d.y + d.h}, {s.x, s.y + s.h}}};
    DrawQuad(texture, white, corners, tint);
}

// Indices count from the caller's first vertex and are shifted to its place in the batch. Texture
// coordinates are passed on as they are, so they must already run from 0 to 1.
void RenderDevice::DrawTriangles(const Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                 int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    Vector2 uv;
    if (!texture && JoinPlain(uv)) {
        const int base = static_cast<int>(vertices_.size());
        for (int i = 0; i < vertexCount; ++i) {
            SDL_Vertex v = vertices[i];
            // Only the coordinate is replaced; each vertex keeps its own colour.
            v.tex_coord = {uv.x, uv.y};
            vertices_.push_back(v);
        }
        for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
        stats_.vertices += vertexCount;
        return;
    }
    SDL_Texture* tex = Resolve(texture, false);
    if (texture && !tex) return;
    Use(tex, texture);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    stats_.vertices += vertexCount;
}

void RenderDevice::Clear(Color c) {
    // Quads drawn earlier must go out first, or they would appear on top of the cleared
    // background.
    Flush();
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderDevice::Present() {
    // The time covers the last flush as well as the present, which with vertical sync can include
    // waiting for the display.
    const auto start = std::chrono::steady_clock::now();
    Flush();
    SDL_RenderPresent(renderer_);
    stats_.presentMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Copies the target's pixels into out, which must already have the device's size; otherwise it
// returns false and leaves the pixels alone.
bool RenderDevice::ReadPixels(Texture& out) {
    Flush();
    if (!surface_) {
        // A window: what has been drawn since the last present.
        if (out.Width() != Width() || out.Height() != Height()) return false;
        return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, out.MutablePixels().data(), out.Width() * 4) == 0;
    }
    // SDL queues commands of its own; the surface holds the frame only after they have run.
    SDL_RenderFlush(renderer_);
    const int w = surface_->w, h = surface_->h;
    if (out.Width() != w || out.Height() != h) return false;
    auto& px = out.MutablePixels();
    SDL_LockSurface(surface_);
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may exceed the width times 4, so rows are copied one by one.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch);
        std::copy(row, row + w, px.begin() + static_cast<size_t>(y) * w);
    }
    SDL_UnlockSurface(surface_);
    return true;
}

}  // namespace engine
