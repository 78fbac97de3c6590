/*
 * Owns the window and its render device, and draws a frame into either that device or an
 * off-screen one. The module registers itself with Application, which calls BeginFrame to collect
 * quit requests and window size, then Render to draw, capture and present. Both routes share
 * DrawScene: overlay layout, clear, sorted renderers, overlay drawing, flush. Window, capture path
 * and last error live in the one module returned by G(), which the static Graphics functions work
 * on.
 */
#include "engine/render/Graphics.hpp"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
namespace {

// Sort keys are copied out of the renderer once, so the comparison makes no calls back into it.
struct DrawItem {
    Renderer* renderer;
    int order;
    float z;
    uint64_t serial;
};

struct SdlWindow {
    SDL_Window* window = nullptr;
    ~SdlWindow() { Close(); }
    void Close() {
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
    }
};

class GraphicsModule final : public EngineModule {
public:
    GraphicsModule() { Application::AddModule(this, ModuleSlot::Window); }
    ~GraphicsModule() override { Shutdown(); }

    void BeginFrame() override {
        if (!window.window) return;
        SDL_PumpEvents();
        // Events are taken in batches of 16 until none are left. Quit has to be read before the
        // flush below, because the first flushed range includes it.
        SDL_Event events[16];
        int n;
        while ((n = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_QUIT, SDL_QUIT)) > 0) quit = true;
        // Window events are simply discarded; SyncScreenSize asks for the size each frame instead
        // of relying on resize events.
        while ((n = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT)) > 0) {
            (void)n;
        }
        // Events no module takes (display, clipboard, drop, audio device, render, user...)
        // would fill SDL's queue until new input is dropped. The input module takes the
        // keyboard, mouse, controller and touch range itself, so that range stays.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_KEYDOWN - 1);
        SDL_FlushEvents(SDL_DOLLARGESTURE, SDL_LASTEVENT);
        SyncScreenSize();
    }

    bool Render() override {
        // Passed on to the overlay's layout, which can so tell a frame of the loop from a
        // RenderFrame call made outside it.
        inFrameLoop = true;
        bool presented = false;
        if (window.window && device) {
            Graphics::DrawScene(*device);
            if (!capturePath.empty()) WriteCaptureFromWindow();
            device->Present();
            presented = true;
        } else if (!capturePath.empty()) {
            WriteCaptureFromScene();
        }
        inFrameLoop = false;
        // True only when a window was presented; a headless capture still returns false.
        return presented;
    }

    bool WantsQuit() const override { return quit; }

    void Reset() override {
        Shutdown();
        capturePath.clear();
        quit = false;
        Screen::Reset();
    }

    // May be called repeatedly: by Reset, CloseWindow, a failed OpenWindow and the destructor. The
    // device goes before the window its SDL renderer draws to. Quitting the video subsystem is
    // tied to having a window, which balances the single init in OpenWindow.
    void Shutdown() {
        device.reset();
        if (window.window) {
            window.Close();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            // The last subsystem gone: let SDL release what it keeps process-wide.
            if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        }
    }

    void SyncScreenSize() {
        if (!device) return;
        int w = 0, h = 0;
        // The window allows high DPI, so its size in pixels can differ from its size in window
        // units; the renderer's output size is in pixels. A size of 0 is ignored and the last good
        // one stays, as Camera divides by the height.
        SDL_GetRendererOutputSize(device->Sdl(), &w, &h);
        if (w > 0 && h > 0 && (w != Screen::Width() || h != Screen::Height())) Screen::SetSize(w, h);
    }

    // The window's own pixels, read before they are presented.
    void WriteCaptureFromWindow() {
        // The request is cleared before the work starts, so a failed capture is reported once and
        // not retried every frame.
        const std::string path = capturePath;
        capturePath.clear();
        Texture image(device->Width(), device->Height());
        if (!device->ReadPixels(image) || !Graphics::WritePng(image, path))
            Log::Error("Render: cannot write the capture \"" + path + "\"");
    }

    // Headless: the same frame drawn into an off-screen surface.
    void WriteCaptureFromScene() {
        const std::string path = capturePath;
        capturePath.clear();
        auto image = Graphics::RenderFrame();
        if (!image || !Graphics::WritePng(*image, path)) Log::Error("Render: cannot write the capture \"" + path + "\"");
    }

    SdlWindow window;
    std::unique_ptr<RenderDevice> device;
    std::string capturePath;
    std::string lastError;
    bool quit = false;
    bool inFrameLoop = false;
    // Filled anew by each DrawScene; kept here so its memory is reused from frame to frame.
    std::vector<DrawItem> items;
};

OverlayPass& Overlay() {
    static OverlayPass pass;
    return pass;
}

GraphicsModule& G() {
    // Built on first use, so a call from another file's static initialiser finds a complete
    // module. Building it is what registers it.
    static GraphicsModule module;
    return module;
}
// Registered with the frame loop at start-up.
[[maybe_unused]] const bool moduleRegistered = (G(), true);

}  // namespace

bool Graphics::OpenWindow(const std::string& title, int width, int height) {
    auto& g = G();
    // An open window is kept as it is; the new title and size are ignored.
    if (g.window.window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        g.lastError = SDL_GetError();
        Log::Error("Render: no display: " + g.lastError);
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; only take them
    // when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        g.lastError = "no display found";
        Log::Error("Render: no display: " + g.lastError);
        // Nothing is stored in the module yet, so Shutdown would not undo the init; each failure
        // before the window exists has to do it itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    g.window.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g.window.window) {
        g.lastError = SDL_GetError();
        Log::Error("Render: cannot open the window: " + g.lastError);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    g.device = RenderDevice::CreateForWindow(g.window.window, true);
    if (!g.device) {
        g.lastError = SDL_GetError();
        // From here the window exists and Shutdown cleans up both it and the video subsystem. The
        // error text is copied first, since SDL calls made while closing may replace it.
        g.Shutdown();
        return false;
    }
    // Makes Screen match the real window before the first frame; the system may not grant the
    // requested size.
    g.SyncScreenSize();
    return true;
}

bool Graphics::HasWindow() { return G().window.window != nullptr; }
SDL_Window* Graphics::NativeWindow() { return G().window.window; }
void Graphics::CloseWindow() { G().Shutdown(); }
const std::string& Graphics::LastError() { return G().lastError; }

// Only one request is held: a second call before the next frame replaces the path, and an empty
// path cancels it.
void Graphics::CaptureNextFrame(const std::string& path) { G().capturePath = path; }
bool Graphics::CapturePending() { return !G().capturePath.empty(); }

// Uses a temporary device of the Screen size, so it works without a window and leaves the window's
// device alone. Null when the device cannot be made or read.
std::unique_ptr<Texture> Graphics::RenderFrame() {
    const int w = Screen::Width(), h = Screen::Height();
    auto device = RenderDevice::CreateOffscreen(w, h);
    if (!device) return nullptr;
    DrawScene(*device);
    auto image = std::make_unique<Texture>(w, h);
    if (!device->ReadPixels(*image)) return nullptr;
    return image;
}

void Graphics::DrawScene(RenderDevice& device) {
    auto& g = G();
    const OverlayPass& overlay = Overlay();
    // Layout runs before anything is drawn or the camera is read, so what it changes shows in this
    // same frame.
    if (overlay.layout) overlay.layout(g.inFrameLoop);
    device.ResetStats();
    Camera* cam = Camera::Main();
    RenderContext ctx;
    ctx.device = &device;
    ctx.width = device.Width();
    ctx.height = device.Height();
    // Without a camera the scene is skipped, but the overlay is still drawn, over black.
    device.Clear(cam ? cam->BackgroundColor() : Color::Black());
    if (cam) {
        ctx.cameraCenter = cam->GetTransform()->Position().XY();
        // Taken from the target's own height, not from Screen: 720 pixels and size 5 give 720 / 10
        // = 72 pixels per unit. It must be set before the loop, since MayBeVisible gets this
        // context.
        ctx.pixelsPerUnit = static_cast<float>(ctx.height) / (2 * cam->OrthographicSize());
        auto& items = g.items;
        items.clear();
        // Culled before sorting: a battle keeps far more renderers alive than it shows.
        for (Renderer* r : Renderer::Enabled()) {
            if (!r->IsActiveAndEnabled() || !r->MayBeVisible(ctx)) continue;
            items.push_back({r, r->SortingOrder(), r->GetTransform()->Position().z, r->Serial()});
        }
        // Back to front: lower sorting order first; within one, larger z first.
        std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            // std::sort does not keep equal elements in order, so the serial settles ties;
            // otherwise overlapping sprites of equal order and depth could swap between frames.
            return a.serial < b.serial;
        });
        for (const DrawItem& it : items) it.renderer->Draw(ctx);
    }
    if (overlay.draw) overlay.draw(device);
    // Last, so that work still queued in the device is drawn before the caller reads pixels or
    // presents.
    device.Flush();
}

RenderStats Graphics::WindowStats() { return G().device ? G().device->Stats() : RenderStats{}; }

void Graphics::SetOverlay(OverlayPass pass) { Overlay() = pass; }

bool Graphics::WritePng(const Texture& image, const std::string& path) {
    if (image.Width() <= 0 || image.Height() <= 0) return false;
    // PNG wants bytes R, G, B, A.
    std::vector<uint8_t> bytes(static_cast<size_t>(image.Width()) * image.Height() * 4);
    const auto& px = image.Pixels();
    // A pixel holds red in its top byte and alpha in its lowest, so 0x11223344 becomes 11, 22, 33,
    // 44. Shifting gives this order on any machine, which a plain memory copy would not.
    for (size_t i = 0; i < px.size(); ++i) {
        bytes[i * 4 + 0] = static_cast<uint8_t>(px[i] >> 24);
        bytes[i * 4 + 1] = static_cast<uint8_t>(px[i] >> 16);
        bytes[i * 4 + 2] = static_cast<uint8_t>(px[i] >> 8);
        bytes[i * 4 + 3] = static_cast<uint8_t>(px[i]);
    }
    return stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, bytes.data(), image.Width() * 4) != 0;
}

}  // namespace engine
