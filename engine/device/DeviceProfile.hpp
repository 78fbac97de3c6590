#pragma once
// A simulated device: its platform, processors, memory, screen and the screen's unsafe
// margins (a notch, rounded corners). Content, devices/<name>.json:
//   {"type": "DeviceProfile", "platform": "Android", "processorCount": 8,
//    "systemMemorySize": 8192, "graphicsMemorySize": 2048,
//    "screenWidth": 2400, "screenHeight": 1080,
//    "safeArea": {"left": 100, "right": 0, "top": 0, "bottom": 0}}
// Sizes in megabytes, margins in pixels of that screen.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.hpp"

namespace engine {

struct DeviceProfile {
    static constexpr const char* FOLDER = "devices";

    std::string name;
    std::string platform = "Android";  // "Android" or "Linux"
    int processorCount = 1;
    int systemMemorySize = 0;
    int graphicsMemorySize = 0;
    int screenWidth = 1;
    int screenHeight = 1;
    int safeLeft = 0, safeRight = 0, safeTop = 0, safeBottom = 0;

    bool IsAndroid() const { return platform == "Android"; }

    // Reads a profile document; false (reasons in ctx) when it breaks a rule.
    static bool Read(const nlohmann::json& doc, AssetLoadContext& ctx, DeviceProfile& out);
    // devices/<name>.json under the content root; false (errors logged) when the name
    // is not a plain profile name, or the file is missing or broken.
    static bool Load(const std::string& name, DeviceProfile& out);
    // Letters, digits, '-' and '_' only: a name never leaves the profile folder.
    static bool IsValidName(const std::string& name);
};

}  // namespace engine
