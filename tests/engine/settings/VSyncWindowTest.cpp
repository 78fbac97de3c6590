// Vertical sync switched on an open window, on a virtual X display of this test's own.
#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/FrameLimiter.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/settings/EngineSettings.hpp"
#include "support/EngineTest.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;

namespace {
constexpr const char* XVFB = "/usr/bin/Xvfb";

// Asks SDL for the flag on the live renderer instead of trusting the engine's own setting. A
// missing renderer or a failed query counts as no vertical sync.
bool RendererVSync() {
    SDL_RendererInfo info{};
    SDL_Renderer* r = SDL_GetRenderer(Graphics::NativeWindow());
    return r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}
}  // namespace

class VSyncWindowTest : public testing_support::EngineTest {
protected:
    bool StartDisplay() {
        for (int attempt = 0; attempt < 20 && pid_ <= 0; ++attempt) {
            // Gives display numbers from 450 to 849, apart from the 50 to 449 that WindowTest
            // uses, so the two can run at once. Process 1234 tries 484 first (1234 % 400 = 34),
            // then 495.
            const int display = 450 + static_cast<int>((::getpid() + attempt * 11) % 400);
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
            if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(display) + "-lock"))
                continue;
            const std::string name = ":" + std::to_string(display);
            pid_ = ::fork();
            if (pid_ == 0) {
                ::execl(XVFB, XVFB, name.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            // Waits up to 100 x 50 ms, five seconds, for the socket that shows the server is
            // ready.
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
                // The server ended early and has now been reaped. Setting pid_ to -1 keeps
                // StopDisplay from signalling a stale process id and lets the outer loop try the
                // next number.
                if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // The server runs but opened no socket in time; ending it also resets pid_, so another
            // attempt follows.
            if (pid_ > 0 && !std::filesystem::exists(socket)) StopDisplay();
            // The variables must be set before a window is opened, because SDL reads them when its
            // video part starts.
            if (pid_ > 0) {
                ::setenv("DISPLAY", name.c_str(), 1);
                ::setenv("SDL_VIDEODRIVER", "x11", 1);
                ::setenv("SDL_RENDER_DRIVER", "software", 1);
            }
        }
        return pid_ > 0;
    }
    void StopDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    void TearDown() override {
        // The window closes first, while its X server is still there to talk to; the server is
        // ended after it.
        Graphics::CloseWindow();
#if defined(__SANITIZE_ADDRESS__)
        if (leakCheckOff_) __lsan_enable();
#endif
        StopDisplay();
        EngineTest::TearDown();
    }
    pid_t pid_ = -1;
    bool leakCheckOff_ = false;
};

TEST_F(VSyncWindowTest, TheSettingSwitchesTheOpenWindowAndOneOpenedLater) {
    if (!std::filesystem::exists(XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    ASSERT_TRUE(StartDisplay());
#if defined(__SANITIZE_ADDRESS__)
    // The X11 client libraries keep allocations the leak checker cannot follow.
    __lsan_disable();
    // Remembered so that TearDown can balance the disable even when an assertion leaves the test
    // early.
    leakCheckOff_ = true;
#endif
    // Written before the window opens: applied to it in its first frame.
    EngineSettings::Set(EngineSetting::VSyncCount, 0);
    ASSERT_TRUE(Graphics::OpenWindow("vsync test", 160, 120)) << Graphics::LastError();
    EXPECT_TRUE(RendererVSync()) << "the window opens with vertical sync";
    Application::RunFrame(1.0 / 60);
    EXPECT_FALSE(RendererVSync());
    EXPECT_FALSE(FrameLimiter::Shared().PresentWaitsForDisplay());
    // Changed while it is open.
    EngineSettings::Set(EngineSetting::VSyncCount, 1);
    // No frame runs between the write and this check: with a window open, the switch must happen
    // within Set itself.
    EXPECT_TRUE(RendererVSync());
    EngineSettings::Set(EngineSetting::VSyncCount, 0);
    EXPECT_FALSE(RendererVSync());
}
