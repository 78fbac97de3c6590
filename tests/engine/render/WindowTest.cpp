// Opens a real window on a virtual X display and captures what it drew.
#include <SDL.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Time.hpp"
#include "engine/render/RenderTestSupport.hpp"

using namespace engine;
using namespace testing_support;

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define LEAK_CHECK_OFF() __lsan_disable()
#define LEAK_CHECK_ON() __lsan_enable()
#else
#define LEAK_CHECK_OFF() (void)0
#define LEAK_CHECK_ON() (void)0
#endif

namespace {
constexpr const char* XVFB = "/usr/bin/Xvfb";

// An Xvfb server of this test's own, ended with it.
class VirtualDisplay {
public:
    bool Start() {
        for (int attempt = 0; attempt < 20 && pid_ <= 0; ++attempt) {
            display_ = 50 + static_cast<int>((::getpid() + attempt * 7) % 400);
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display_);
            if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(display_) + "-lock"))
                continue;
            const std::string name = ":" + std::to_string(display_);
            pid_ = ::fork();
            if (pid_ == 0) {
                ::execl(XVFB, XVFB, name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
                int status = 0;
                if (::waitpid(pid_, &status, WNOHANG) == pid_) {  // it failed (display taken)
                    pid_ = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (pid_ > 0 && !std::filesystem::exists(socket)) Stop();
        }
        if (pid_ <= 0) return false;
        ::setenv("DISPLAY", (":" + std::to_string(display_)).c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        // The software renderer: no GL driver to load on a virtual display.
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        return true;
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    ~VirtualDisplay() { Stop(); }

private:
    pid_t pid_ = -1;
    int display_ = 0;
};
}  // namespace

class WindowTest : public RenderTest {
protected:
    void TearDown() override {
        Graphics::CloseWindow();
        if (leakCheckOff) LEAK_CHECK_ON();
        display.Stop();
        RenderTest::TearDown();
    }
    VirtualDisplay display;
    bool leakCheckOff = false;
};

TEST_F(WindowTest, OpensAResizableWindowAndCapturesAFrame) {
    if (!std::filesystem::exists(XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    ASSERT_TRUE(display.Start());
    // The X11 and D-Bus client libraries (loaded and unloaded by SDL) keep a few
    // allocations that the leak checker cannot follow; they are theirs, not the
    // engine's, whose drawing the headless tests check for leaks.
    LEAK_CHECK_OFF();
    leakCheckOff = true;
    ASSERT_TRUE(Graphics::OpenWindow("window test", 320, 240)) << Graphics::LastError();
    ASSERT_TRUE(Graphics::HasWindow());
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_EQ(Screen::Height(), 240);
    EXPECT_TRUE(SDL_GetWindowFlags(Graphics::NativeWindow()) & SDL_WINDOW_RESIZABLE);

    MakeCamera(0, 0, 5, Color{0, 0, 1, 1});
    MakeRenderer(MakeSprite(10, 10, RED, RED, 10), {0, 0, 0});
    EXPECT_TRUE(Application::RunFrame(1.0 / 60));  // the window presented it

    const std::string path = std::string(NOCTHAR_TEST_BINARY_DIR) + "/window_" + std::to_string(::getpid()) + ".png";
    Graphics::CaptureNextFrame(path);
    Application::RunFrame(1.0 / 60);
    ASSERT_TRUE(std::filesystem::exists(path));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // 24 pixels a unit: the one-unit sprite covers the centre, the rest is blue.
    const unsigned char* centre = data + (static_cast<size_t>(120) * w + 160) * 4;
    const unsigned char* corner = data + (static_cast<size_t>(5) * w + 5) * 4;
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[2], 0);
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[2], 255);
    stbi_image_free(data);
    std::filesystem::remove(path);

    // A resize reaches the screen size at the next frame.
    SDL_SetWindowSize(Graphics::NativeWindow(), 400, 300);
    for (int i = 0; i < 50 && Screen::Width() != 400; ++i) {
        Application::RunFrame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_EQ(Screen::Height(), 300);

    // Events no module takes do not pile up in SDL's queue.
    for (int i = 0; i < 1000; ++i) {
        SDL_Event user{};
        user.type = SDL_USEREVENT;
        SDL_PushEvent(&user);
        SDL_Event clip{};
        clip.type = SDL_CLIPBOARDUPDATE;
        SDL_PushEvent(&clip);
    }
    Application::RunFrame(1.0 / 60);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_KEYDOWN - 1), 0);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_DOLLARGESTURE, SDL_LASTEVENT), 0);

    // A quit request from the window system ends the loop.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Application::RunFrame(1.0 / 60);
    ApplicationOptions o = Application::Options();
    o.frames = 100;
    Application::Configure(o);
    EXPECT_EQ(Application::Run(), 0);
    EXPECT_LT(Time::FrameCount(), 50);
}
