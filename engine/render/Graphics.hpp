#pragma once
// The window and the drawing of frames. With a window every frame is drawn and
// presented (vertical sync paces the loop). Headless nothing is drawn unless a
// capture is asked for: then the same frame goes to an off-screen surface.
//
// A frame: the main camera's background, the world's renderers in view back to
// front, then the overlay (the UI's canvases).
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Texture;
class RenderDevice;
struct RenderStats;

// Screen-space drawing over the world. The UI module sets it, so that the renderer
// need not know the UI: layout runs before the world is drawn, draw after it.
struct OverlayPass {
    // inFrameLoop: this is the frame loop's own drawing of the frame (not a test's
    // extra render), so nothing changes before the next frame starts.
    void (*layout)(bool inFrameLoop) = nullptr;
    void (*draw)(RenderDevice& device) = nullptr;
};

class Graphics {
public:
    // Opens the resizable window with vertical sync; false (logged) when there is
    // no display or SDL cannot make one.
    static bool OpenWindow(const std::string& title, int width, int height);
    static bool HasWindow();
    static SDL_Window* NativeWindow();
    static void CloseWindow();
    // The reason the last OpenWindow failed.
    static const std::string& LastError();

    // Writes the next rendered frame to a PNG file (headless or windowed).
    static void CaptureNextFrame(const std::string& path);
    static bool CapturePending();
    // Draws the current scene now, at the screen's size, into a texture.
    static std::unique_ptr<Texture> RenderFrame();
    // Draws the current scene into a device (the benchmark's off-screen target); the
    // device's stats count this frame's calls.
    static void DrawScene(RenderDevice& device);

    // The window's counts of its last frame (all zero without a window).
    static RenderStats WindowStats();

    static void SetOverlay(OverlayPass pass);

    static bool WritePng(const Texture& image, const std::string& path);
};

}  // namespace engine
