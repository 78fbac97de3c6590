// The nocthar executable: the game in a window, or headless for tests and simulations.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/scenes/RunAutoplay.hpp"

namespace {
// Turns the command line into one engine run and an exit code. main parses the options, checks
// which go together, configures the application, passes mode and character on through
// CrossSceneData, loads the start scene and calls Application::Run. Two modules may join the run
// through BeginFrame: InputScript taps keys step by step, and LastFrameCapture asks for the
// picture. They live on main's stack, so main registers them by pointer and removes them after
// Run. It then looks at what they achieved: a missing capture or an unfinished script makes the
// exit code 1.
void Usage() {
    std::printf(
        "usage: nocthar [--headless] [--frames N] [--seed S] [--scene NAME] [--capture FILE]\n"
        "               [--mode Normal|Hard|Cursed] [--character N] [--autoplay] [--device PROFILE]\n"
        "  --headless        run without a window, at a fixed frame length of 1/60 s\n"
        "  --frames N        stop after N frames\n"
        "  --seed S          seed the shared random source\n"
        "  --scene NAME      start in the scene menu, game or playground\n"
        "  --capture FILE    write the last frame as PNG (needs --frames)\n"
        "  --mode MODE       the play mode of a run: Normal, Hard or Cursed\n"
        "  --character N     the run's character, by its number from 0\n"
        "  --autoplay        a scripted player plays a whole run of the game scene, then its\n"
        "                    statistics and score are printed\n"
        "  --device PROFILE  simulate a device profile of content/devices (android-low ...)\n"
        "developer options:\n"
        "  --frame-load FROM:SECONDS,...  headless only: from FROM seconds of the run on,\n"
        "                    each frame takes SECONDS, paced by the frame-rate target\n"
        "  --input-script F  play the key presses of a script file, see main.cpp\n");
}

// Asks for the capture of the last of the run's frames.
class LastFrameCapture : public engine::EngineModule {
public:
    LastFrameCapture(std::string path, long long frames) : path_(std::move(path)), frames_(frames) {}
    void BeginFrame() override {
        // The count goes up before the comparison, so with frames_ at 3 the third call asks for
        // the capture. The two are equal once at most, and a frames_ of 0 never matches.
        if (++frame_ == frames_) engine::Graphics::CaptureNextFrame(path_);
    }

private:
    std::string path_;
    long long frames_;
    long long frame_ = 0;
};

// A developer's script of key presses, for headless runs of the whole game loop. One
// command a line, '#' starts a comment:
//   scene NAME   wait until NAME (menu, game) is the active scene
//   frames N     wait N frames
//   result       wait until the run's result screen is up
//   key KEY      tap a key: Return, Escape, Up, Down, Left, Right, Space, a letter or digit
// The run goes on to --frames; one that ends first with the script unfinished exits 1.
class InputScript : public engine::EngineModule {
public:
    // One parsed line. The argument stays empty when the line has none, as with result, and the
    // line number counts from 1 for messages.
    struct Step {
        std::string command;
        std::string argument;
        int line = 0;
    };

    // False, with the reason, for a file that cannot be read or a line it does not know.
    bool Load(const std::string& path, std::string* error) {
        std::ifstream in(path);
        if (!in) {
            *error = "cannot read '" + path + "'";
            return false;
        }
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            // Cuts the comment off before the words are read: "key Up # jump" becomes "key Up ".
            // An error message below therefore shows the line without its comment.
            if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
            std::istringstream words(line);
            Step step;
            step.line = number;
            // Blank lines and lines with only a comment give no step, but they have been counted
            // already, so later steps keep their true line numbers.
            if (!(words >> step.command)) continue;
            words >> step.argument;
            // Keys and counts are checked here, while loading, because BeginFrame uses them
            // without a check of its own. A key without a name fails too, as KeyOf knows no empty
            // name.
            const bool known = step.command == "scene" || step.command == "frames" || step.command == "result" ||
                               (step.command == "key" && KeyOf(step.argument));
            long long n = 0;
            if (!known || (step.command == "frames" && !ParseCount(step.argument, n))) {
                *error = "line " + std::to_string(number) + " is not a command: '" + line + "'";
                return false;
            }
            steps_.push_back(step);
        }
        return true;
    }

    bool Done() const { return next_ >= steps_.size(); }
    // Line numbers start at 1, so 0 can stand for a script that has finished.
    int StoppedAtLine() const { return Done() ? 0 : steps_[next_].line; }

    void BeginFrame() override {
        // Runs steps until one has to wait or a key was tapped. A wait returns without moving
        // next_, so the same step is tried again next frame; a condition that already holds costs
        // no frame.
        while (!Done()) {
            const Step& step = steps_[next_];
            if (step.command == "scene") {
                if (engine::SceneManager::ActiveScene().Name() != step.argument) return;
            } else if (step.command == "frames") {
                long long n = 0;
                ParseCount(step.argument, n);
                // With N at 2, the calls see waited_ at 0 and 1 and return, and the third sees 2
                // and goes on within that same frame. N at 0 passes at once.
                if (waited_++ < n) return;
                // The counter is shared by the frames steps, so it has to be back at 0 before the
                // next one starts.
                waited_ = 0;
            } else if (step.command == "result") {
                auto* result = engine::SceneManager::FindObjectOfType<Nocthar::GameOverDialog>();
                if (!result || !result->WasOpened()) return;
            } else if (step.command == "key") {
                // KeyOf gives no value for an unknown name, and dereferencing that would be
                // undefined; Load has refused such names before they could become steps.
                engine::ScriptedInput::TapKey(*KeyOf(step.argument));
            }
            std::printf("nocthar: input script line %d: %s %s\n", step.line, step.command.c_str(), step.argument.c_str());
            // The reference step stays valid after this, since steps_ itself does not change
            // during the run.
            ++next_;
            // One key a frame, so that each press is its own frame's.
            if (step.command == "key") return;
        }
    }

private:
    static bool ParseCount(const std::string& text, long long& n) {
        // from_chars stops at the first character that does not fit, so "12x" leaves ptr at the x
        // and is refused by the comparison with the end. Empty text gives an error code, and "-3"
        // parses but fails the test for n >= 0.
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        return ec == std::errc() && ptr == text.data() + text.size() && n >= 0;
    }
    static std::optional<engine::KeyCode> KeyOf(const std::string& name) {
        using engine::KeyCode;
        if (name == "Return") return KeyCode::Return;
        if (name == "Escape") return KeyCode::Escape;
        if (name == "Space") return KeyCode::Space;
        if (name == "Up") return KeyCode::UpArrow;
        if (name == "Down") return KeyCode::DownArrow;
        if (name == "Left") return KeyCode::LeftArrow;
        if (name == "Right") return KeyCode::RightArrow;
        // The cast relies on KeyCode using the character codes for lower-case letters and digits.
        // Upper-case letters are not matched, so "key A" is refused while loading.
        if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<KeyCode>(name[0]);
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<KeyCode>(name[0]);
        return std::nullopt;
    }

    std::vector<Step> steps_;
    // Index of the step being waited for or about to run; it only moves forward, and the script is
    // done when it reaches the size of steps_.
    size_t next_ = 0;
    long long waited_ = 0;
};

// A whole number of digits only, within T's range: no sign, no spaces, and a value too
// large is refused rather than clamped.
template <class T>
bool ParseWhole(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    T value{};
    // Parses into a local value, so out keeps its old content when the text is refused. A number
    // beyond T's range comes back as an error code.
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
    // The exit code for a bad command line. The caller has to return it from main, as this
    // function does not end the process itself.
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    std::string device;
    const char* headlessEnv = std::getenv("NOCTHAR_HEADLESS");
    // Only the exact value "1" switches headless on; an unset variable or another text leaves it
    // off, and --headless can still set it.
    options.headless = headlessEnv && std::strcmp(headlessEnv, "1") == 0;
    std::string scene;
    std::string capture;
    std::string script;
    std::string mode;
    size_t character = 0;
    // Index 0 is a valid character, so the index alone could not tell "--character 0" from no
    // choice at all.
    bool characterChosen = false;
    bool autoplay = false;
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value tests i + 1 < argc first and then takes the value with ++i.
        // When it comes last without a value, its branch is skipped and the final else reports it
        // as incomplete.
        const std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            if (!ParseWhole(argv[++i], options.frames))
                return BadWhole(arg, argv[i], std::to_string(std::numeric_limits<int64_t>::max()));
        } else if (arg == "--seed" && i + 1 < argc) {
            // Parsed into a local first, so options.seed is set only when a valid seed was given.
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
            // Checks the spelling only. Whether the scene is registered is found out after the
            // loop, through its build index.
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
            // The upper bound follows the size of CHARACTERS: with five entries, 4 is the last
            // index accepted and the message names 0 to 4.
            const size_t count = Nocthar::GameScene::CHARACTERS.size();
            if (!ParseWhole(argv[++i], character) || character >= count)
                return BadWhole(arg, argv[i], std::to_string(count - 1));
            characterChosen = true;
        } else if (arg == "--input-script" && i + 1 < argc) {
            script = argv[++i];
        } else if (arg == "--autoplay") {
            autoplay = true;
        } else if (arg == "--capture" && i + 1 < argc && argv[i + 1][0] != '\0') {
            // An empty file name does not get here but ends in the error branch, because an empty
            // capture means below that none was asked for.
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
    // Checks across options wait until the loop is over, so "--frame-load" may stand before or
    // after "--headless".
    if (!options.frameLoad.Empty() && !options.headless) {
        std::fprintf(stderr, "nocthar: --frame-load needs --headless\n");
        return 2;
    }
    if (!capture.empty() && options.frames <= 0) {
        std::fprintf(stderr, "nocthar: --capture '%s' needs --frames N with N of at least 1\n", capture.c_str());
        return 2;
    }
    InputScript inputScript;
    if (!script.empty()) {
        std::string error;
        // The whole script is read before the application is configured or a window opens, so a
        // bad line stops the program early.
        if (!inputScript.Load(script, &error)) {
            std::fprintf(stderr, "nocthar: the input script %s\n", error.c_str());
            return 2;
        }
    }
    // The scripted player plays the game scene only.
    if (autoplay && !scene.empty() && scene != Nocthar::GameScene::NAME) {
        std::fprintf(stderr, "nocthar: --autoplay plays the game scene, not '%s'\n", scene.c_str());
        return 2;
    }
    // Without this, --autoplay given alone would leave scene empty and start in the menu when one
    // is registered.
    if (autoplay) scene = Nocthar::GameScene::NAME;
    // The application starts in the menu (build index 0).
    const int startScene = !scene.empty()                           ? engine::SceneManager::BuildIndexOf(scene)
                           : engine::SceneManager::IsRegistered(0) ? 0
                                                                   : Nocthar::GameScene::BUILD_INDEX;
    // Only a scene asked for by name can fail here; a negative index means that the name has no
    // build index.
    if (!scene.empty() && startScene < 0) {
        std::fprintf(stderr, "nocthar: the scene '%s' is not built yet\n", scene.c_str());
        return 2;
    }
    engine::Application::Configure(options);
    // The command line wins over the stored setting. If both are empty, no profile is selected at
    // all.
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
    // Mode and character are stored before LoadSceneNow below, so they are in place when the scene
    // comes up.
    if (!mode.empty()) Nocthar::CrossSceneData::SetPlayMode(mode);
    if (characterChosen) {
        const char* path = Nocthar::GameScene::CHARACTERS[character];
        auto* blueprint = engine::AssetDatabase::Load<Nocthar::CharacterBlueprint>(path);
        if (!blueprint) {
            std::fprintf(stderr, "nocthar: the character %zu ('%s') does not load\n", character, path);
            return 2;
        }
        // The run gets a copy, so the blueprint object that the asset database returned is not the
        // one handed over.
        Nocthar::CrossSceneData::SetCharacterBlueprint(blueprint->Copy());
    }
    Nocthar::RunAutoplay::SetEnabled(autoplay);
    if (engine::SceneManager::IsRegistered(startScene)) engine::SceneManager::LoadSceneNow(startScene);
    if (!script.empty()) engine::Application::AddProgramModule(&inputScript);
    // Built in any case but registered only with a capture, and declared at this level so that it
    // outlives Run, which works with its address.
    LastFrameCapture lastFrame(capture, options.frames);
    if (!capture.empty()) {
        std::error_code ignored;
        // Removes a picture left by an earlier run, which the existence checks after Run would
        // otherwise take for this run's. A file that was not there is no error.
        std::filesystem::remove(capture, ignored);
        engine::Application::AddProgramModule(&lastFrame);
    }
    int code = engine::Application::Run();
    if (!capture.empty()) {
        engine::Application::RemoveModule(&lastFrame);
        // A scripted run that ended before its last frame is captured as it ended.
        if (autoplay && !std::filesystem::exists(capture)) {
            // CaptureNextFrame only places the request, so one more frame has to run for the
            // picture to be made. LastFrameCapture is already removed and does not count this
            // frame.
            engine::Graphics::CaptureNextFrame(capture);
            engine::Application::RunFrame(options.frameLength);
        }
        if (!std::filesystem::exists(capture)) {
            std::fprintf(stderr, "nocthar: the capture '%s' was not written\n", capture.c_str());
            code = 1;
        }
    }
    if (!script.empty()) {
        engine::Application::RemoveModule(&inputScript);
        if (!inputScript.Done()) {
            std::fprintf(stderr, "nocthar: the input script stopped at line %d\n", inputScript.StoppedAtLine());
            // Replaces the code that Run returned, so a test notices the unfinished script even
            // when the run itself ended well.
            code = 1;
        }
    }
    if (autoplay) {
        // The run's block, also when --frames cut it short.
        const auto* player = engine::SceneManager::FindObjectOfType<Nocthar::RunAutoplay>();
        // A stored summary comes first, then one made now from the player still in the scene. With
        // neither, the text is empty and nothing is printed.
        const std::string summary = !Nocthar::RunAutoplay::LastSummary().empty() ? Nocthar::RunAutoplay::LastSummary()
                                    : player                                      ? player->Summary()
                                                                                  : std::string();
        std::fputs(summary.c_str(), stdout);
        std::fflush(stdout);
    }
    // Preferences set and not yet saved are kept on a clean exit.
    engine::PlayerPrefs::Save();
    // Comes last because the summary above still looks up an object in the scene and the
    // preferences are saved just before.
    engine::Application::Reset();
    return code;
}
