#pragma once
// Facts about the machine the game runs on.
#include <string>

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

    // Forgets the cached identifier and the test path (fresh-process state).
    static void Reset();
};

}  // namespace engine
