// The nocthar executable: the game in a window, or headless for tests and simulations.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/scenes/GameScene.hpp"

namespace {
void Usage() {
    std::printf(
        "usage: nocthar [--headless] [--frames N] [--seed S] [--scene NAME] [--capture FILE]\n"
        "               [--mode Normal|Hard|Cursed] [--character N] [--device PROFILE]\n"
        "  --headless        run without a window, at a fixed frame length of 1/60 s\n"
        "  --frames N        stop after N frames\n"
        "  --seed S          seed the shared random source\n"
        "  --scene NAME      start in the scene menu, game or playground\n"
        "  --capture FILE    write the last frame as PNG (needs --frames)\n"
        "  --mode MODE       the play mode of a run: Normal, Hard or Cursed\n"
        "  --character N     the run's character, by its number from 0\n"
        "  --device PROFILE  simulate a device profile of content/devices (android-low ...)\n"
        "developer options:\n"
        "  --frame-load FROM:SECONDS,...  headless only: from FROM seconds of the run on,\n"
        "                    each frame takes SECONDS, paced by the frame-rate target\n");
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

// A whole number of digits only, within T's range: no sign, no spaces, and a value too
// large is refused rather than clamped.
template <class T>
bool ParseWhole(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    T value{};
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || text == end) return false;
    if constexpr (std::is_signed_v<T>) {
        if (value < 0) return false;
    }
    out = value;
    return true;
}

// Ends the run for a bad value of a whole-number option, naming the value.
int BadWhole(const std::string& option, const char* value, const std::string& max) {
    std::fprintf(stderr, "nocthar: %s takes a whole number from 0 to %s, not '%s'\n", option.c_str(), max.c_str(), value);
    Usage();
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    std::string device;
    const char* headlessEnv = std::getenv("NOCTHAR_HEADLESS");
    options.headless = headlessEnv && std::strcmp(headlessEnv, "1") == 0;
    std::string scene;
    std::string capture;
    std::string mode;
    size_t character = 0;
    bool characterChosen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            if (!ParseWhole(argv[++i], options.frames))
                return BadWhole(arg, argv[i], std::to_string(std::numeric_limits<int64_t>::max()));
        } else if (arg == "--seed" && i + 1 < argc) {
            uint64_t seed = 0;
            if (!ParseWhole(argv[++i], seed))
                return BadWhole(arg, argv[i], std::to_string(std::numeric_limits<uint64_t>::max()));
            options.seed = seed;
        } else if (arg == "--frame-load" && i + 1 < argc) {
            const auto load = engine::FrameLoad::Parse(argv[++i]);
            if (!load) {
                std::fprintf(stderr, "nocthar: --frame-load takes FROM:SECONDS,... with rising FROM, not '%s'\n",
                             argv[i]);
                return 2;
            }
            options.frameLoad = *load;
        } else if (arg == "--device" && i + 1 < argc) {
            device = argv[++i];
        } else if (arg == "--scene" && i + 1 < argc) {
            scene = argv[++i];
            if (scene != "menu" && scene != "game" && scene != "playground") {
                std::fprintf(stderr, "nocthar: unknown scene '%s' (menu, game or playground)\n", scene.c_str());
                return 2;
            }
        } else if (arg == "--mode" && i + 1 < argc) {
            mode = argv[++i];
            if (std::find(std::begin(Nocthar::GameScene::MODES), std::end(Nocthar::GameScene::MODES), mode) ==
                std::end(Nocthar::GameScene::MODES)) {
                std::fprintf(stderr, "nocthar: unknown play mode '%s' (Normal, Hard or Cursed)\n", mode.c_str());
                return 2;
            }
        } else if (arg == "--character" && i + 1 < argc) {
            const size_t count = Nocthar::GameScene::CHARACTERS.size();
            if (!ParseWhole(argv[++i], character) || character >= count)
                return BadWhole(arg, argv[i], std::to_string(count - 1));
            characterChosen = true;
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
    if (!options.frameLoad.Empty() && !options.headless) {
        std::fprintf(stderr, "nocthar: --frame-load needs --headless\n");
        return 2;
    }
    if (!capture.empty() && options.frames <= 0) {
        std::fprintf(stderr, "nocthar: --capture '%s' needs --frames N with N of at least 1\n", capture.c_str());
        return 2;
    }
    // Until the menu scene exists, a run starts in the game scene.
    const int startScene = !scene.empty()                           ? engine::SceneManager::BuildIndexOf(scene)
                           : engine::SceneManager::IsRegistered(0) ? 0
                                                                   : Nocthar::GameScene::BUILD_INDEX;
    if (!scene.empty() && startScene < 0) {
        std::fprintf(stderr, "nocthar: the scene '%s' is not built yet\n", scene.c_str());
        return 2;
    }
    engine::Application::Configure(options);
    if (device.empty()) device = engine::Config::GetString(engine::DeviceInfo::PROFILE_SETTING);
    if (!device.empty() && !engine::DeviceInfo::SelectProfile(device)) {
        std::fprintf(stderr, "nocthar: unknown or broken device profile '%s'\n", device.c_str());
        return 2;
    }
    if (!options.headless && !engine::Graphics::OpenWindow("Nocthar", 1280, 720)) {
        std::fprintf(stderr,
                     "nocthar: cannot open a window (%s).\n"
                     "No display is available; run with --headless to play without a window.\n",
                     engine::Graphics::LastError().c_str());
        return 1;
    }
    if (!mode.empty()) Nocthar::CrossSceneData::SetPlayMode(mode);
    if (characterChosen) {
        const char* path = Nocthar::GameScene::CHARACTERS[character];
        auto* blueprint = engine::AssetDatabase::Load<Nocthar::CharacterBlueprint>(path);
        if (!blueprint) {
            std::fprintf(stderr, "nocthar: the character %zu ('%s') does not load\n", character, path);
            return 2;
        }
        Nocthar::CrossSceneData::SetCharacterBlueprint(blueprint->Copy());
    }
    if (engine::SceneManager::IsRegistered(startScene)) engine::SceneManager::LoadSceneNow(startScene);
    LastFrameCapture lastFrame(capture, options.frames);
    if (!capture.empty()) {
        std::error_code ignored;
        std::filesystem::remove(capture, ignored);
        engine::Application::AddProgramModule(&lastFrame);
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
