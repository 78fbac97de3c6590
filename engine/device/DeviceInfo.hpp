#pragma once
// Facts about the machine the game runs on: its identifier, and the device facts in
// force, this machine's own or those of a simulated device profile chosen by
// --device PROFILE or the setting "deviceProfile".
#include <string>

#include "engine/device/DeviceFacts.hpp"
#include "engine/device/DeviceProfile.hpp"

namespace engine {

class DeviceInfo {
public:
    // This machine's identifier for this game: the SHA-256 (hex) of an app-specific
    // prefix and /etc/machine-id, so the raw machine id never leaves the machine and
    // other programs cannot link the two. Without a usable machine id, a random one
    // made once and kept in the user's data folder ("device-id"). 64 hex digits, never
    // containing "|"; the same for the whole process.
    static std::string UniqueIdentifier();

    // Tests: read the machine id from path instead ("" restores the standard place).
    static void SetMachineIdPath(const std::string& path);

    // The device facts in force.
    static const DeviceFacts& Facts();
    static bool IsSimulated();
    // Simulates a profile; in a headless run the screen takes the profile's size.
    static void UseProfile(const DeviceProfile& profile);
    // Loads devices/<name>.json and simulates it; false (logged, nothing changed) when
    // it cannot.
    static bool SelectProfile(const std::string& name);
    // Back to this machine's own facts.
    static void UseSystem();

    static constexpr const char* PROFILE_SETTING = "deviceProfile";

    // Forgets the cached identifier, the test path and the profile (fresh-process state).
    static void Reset();
};

}  // namespace engine
