// The nocthar executable: the game in a window, or headless for tests and simulations.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"

namespace {
void Usage() {
    std::printf(
        "usage: nocthar [--headless] [--frames N] [--seed S] [--device PROFILE]\n"
        "  --headless   run without a window, at a fixed frame length of 1/60 s\n"
        "  --frames N   stop after N frames\n"
        "  --seed S     seed the shared random source\n"
        "  --device PROFILE  simulate a device profile of content/devices (android-low ...)\n");
}

bool ParseInt(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}
}  // namespace

int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    std::string device;
    const char* headlessEnv = std::getenv("NOCTHAR_HEADLESS");
    options.headless = headlessEnv && std::strcmp(headlessEnv, "1") == 0;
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
        } else if (arg == "--device" && i + 1 < argc) {
            device = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "nocthar: unknown or incomplete argument '%s'\n", arg.c_str());
            Usage();
            return 2;
        }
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
    if (engine::SceneManager::IsRegistered(0)) engine::SceneManager::LoadSceneNow(0);
    const int code = engine::Application::Run();
    // Preferences set and not yet saved are kept on a clean exit.
    engine::PlayerPrefs::Save();
    engine::Application::Reset();
    return code;
}
