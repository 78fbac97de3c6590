// The nocthar executable: the game in a window, or headless for tests and simulations.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/storage/PlayerPrefs.hpp"

namespace {
void Usage() {
    std::printf(
        "usage: nocthar [--headless] [--frames N] [--seed S] [--scene NAME] [--capture FILE]\n"
        "  --headless      run without a window, at a fixed frame length of 1/60 s\n"
        "  --frames N      stop after N frames\n"
        "  --seed S        seed the shared random source\n"
        "  --scene NAME    start in the scene menu, game or playground\n"
        "  --capture FILE  write the last frame as PNG (needs --frames)\n");
}

// Asks for the capture of the last of the run's frames.
class LastFrameCapture : public engine::EngineModule {
public:
    LastFrameCapture(std::string path, long long frames) : path_(std::move(path)), frames_(frames) {}
    void BeginFrame() override {
        if (++frame_ == frames_) engine::Graphics::CaptureNextFrame(path_);
    }

private:
    std::string path_;
    long long frames_;
    long long frame_ = 0;
};

bool ParseInt(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}
}  // namespace

int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    const char* headlessEnv = std::getenv("NOCTHAR_HEADLESS");
    options.headless = headlessEnv && std::strcmp(headlessEnv, "1") == 0;
    std::string scene;
    std::string capture;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long value = 0;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && i + 1 < argc && ParseInt(argv[i + 1], value) && value >= 0) {
            options.frames = value;
            ++i;
        } else if (arg == "--seed" && i + 1 < argc && ParseInt(argv[i + 1], value)) {
            options.seed = static_cast<uint64_t>(value);
            ++i;
        } else if (arg == "--scene" && i + 1 < argc) {
            scene = argv[++i];
            if (scene != "menu" && scene != "game" && scene != "playground") {
                std::fprintf(stderr, "nocthar: unknown scene '%s' (menu, game or playground)\n", scene.c_str());
                return 2;
            }
        } else if (arg == "--capture" && i + 1 < argc && argv[i + 1][0] != '\0') {
            capture = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "nocthar: unknown or incomplete argument '%s'\n", arg.c_str());
            Usage();
            return 2;
        }
    }
    if (!capture.empty() && options.frames <= 0) {
        std::fprintf(stderr, "nocthar: --capture '%s' needs --frames N with N of at least 1\n", capture.c_str());
        return 2;
    }
    const int startScene = scene.empty() ? 0 : engine::SceneManager::BuildIndexOf(scene);
    if (!scene.empty() && startScene < 0) {
        std::fprintf(stderr, "nocthar: the scene '%s' is not built yet\n", scene.c_str());
        return 2;
    }
    engine::Application::Configure(options);
    if (!options.headless && !engine::Graphics::OpenWindow("Nocthar", 1280, 720)) {
        std::fprintf(stderr,
                     "nocthar: cannot open a window (%s).\n"
                     "No display is available; run with --headless to play without a window.\n",
                     engine::Graphics::LastError().c_str());
        return 1;
    }
    if (engine::SceneManager::IsRegistered(startScene)) engine::SceneManager::LoadSceneNow(startScene);
    LastFrameCapture lastFrame(capture, options.frames);
    if (!capture.empty()) {
        std::error_code ignored;
        std::filesystem::remove(capture, ignored);
        engine::Application::AddModule(&lastFrame, 1000);
    }
    int code = engine::Application::Run();
    if (!capture.empty()) {
        engine::Application::RemoveModule(&lastFrame);
        if (!std::filesystem::exists(capture)) {
            std::fprintf(stderr, "nocthar: the capture '%s' was not written\n", capture.c_str());
            code = 1;
        }
    }
    // Preferences set and not yet saved are kept on a clean exit.
    engine::PlayerPrefs::Save();
    engine::Application::Reset();
    return code;
}
