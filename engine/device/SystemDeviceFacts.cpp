/*
 * Reports the machine's hardware and screen through SDL, Screen and a scan of the DRM card folder,
 * whose location is shared static state that SetDrmRoot replaces.
 */
#include "engine/device/SystemDeviceFacts.hpp"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Screen.hpp"

namespace engine {
namespace {
std::string& DrmRoot() {
    static std::string root;
    return root;
}
}  // namespace

bool SystemDeviceFacts::IsAndroid() const { return std::strcmp(SDL_GetPlatform(), "Android") == 0; }

int SystemDeviceFacts::ProcessorCount() const { return SDL_GetCPUCount(); }

int SystemDeviceFacts::SystemMemorySize() const { return SDL_GetSystemRAM(); }

int SystemDeviceFacts::GraphicsMemorySize() const {
    namespace fs = std::filesystem;
    const fs::path root = DrmRoot().empty() ? fs::path("/sys/class/drm") : fs::path(DrmRoot());
    std::error_code ec;
    long long best = 0;
    // A folder that cannot be opened sets ec and gives an empty range, so the result stays 0.
    for (const auto& card : fs::directory_iterator(root, ec)) {
        std::ifstream in(card.path() / "device" / "mem_info_vram_total");
        long long bytes = 0;
        // An entry without the file, or with no number in it, fails the read and is passed over.
        if (in >> bytes && bytes > best) best = bytes;
    }
    // Bytes become mebibytes: 8589934592 gives 8192.
    return static_cast<int>(best / (1024 * 1024));
}

int SystemDeviceFacts::ScreenWidth() const { return Screen::Width(); }
int SystemDeviceFacts::ScreenHeight() const { return Screen::Height(); }

ScreenRect SystemDeviceFacts::SafeArea() const {
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void SystemDeviceFacts::SetDrmRoot(const std::string& path) { DrmRoot() = path; }

}  // namespace engine
