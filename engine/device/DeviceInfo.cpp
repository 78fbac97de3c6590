/*
 * Answers which machine the game runs on and which device facts apply. The identifier comes from
 * the machine id if there is a usable one, otherwise from a file in the data folder, and is then
 * cached. Facts returns the simulated profile while one is set and the system's own facts
 * otherwise. Both parts share one state object, which Reset replaces as a whole.
 */
#include "engine/device/DeviceInfo.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/crypto/Hex.hpp"
#include "engine/crypto/SecureRandom.hpp"
#include "engine/crypto/Sha256.hpp"
#include "engine/device/SimulatedDeviceFacts.hpp"
#include "engine/device/SystemDeviceFacts.hpp"
#include "engine/storage/UserDirs.hpp"

namespace engine {
namespace {
// Part of the hashed text, so changing it changes the identifier of every machine that has a
// usable machine id.
constexpr const char* ID_PREFIX = "nocthar-device-id-v1:";
constexpr const char* MACHINE_ID_PATHS[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};

// An empty machineIdPath means the standard places, an empty cached means not yet worked out, and
// a null simulated means this machine's own facts.
struct DeviceState {
    std::string machineIdPath;
    std::string cached;
    std::unique_ptr<SimulatedDeviceFacts> simulated;
};

// Built on first use, so callers do not depend on the order of static initialisation.
DeviceState& S() {
    static DeviceState s;
    return s;
}

// A file that cannot be opened reads as empty text, which the callers' length checks then refuse.
// Trimming drops the newline that ends such files.
std::string ReadTrimmed(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// A machine id is 32 hex digits; an empty or "uninitialized" file is none.
bool IsHexOfLength(const std::string& text, size_t length) {
    if (text.size() != length) return false;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string FromMachineId() {
    const auto& s = S();
    std::string id;
    // A path that was set replaces the standard places entirely, so an unusable file there leads
    // to the install file.
    if (!s.machineIdPath.empty()) {
        id = ReadTrimmed(s.machineIdPath);
    } else {
        for (const char* p : MACHINE_ID_PATHS) {
            id = ReadTrimmed(p);
            if (IsHexOfLength(id, 32)) break;
        }
    }
    // Checked again because the loop can end with the unusable text of the last file still in id.
    if (!IsHexOfLength(id, 32)) return "";
    const auto digest = Sha256::Digest(std::string(ID_PREFIX) + id);
    return digest ? Hex::Encode(*digest) : "";
}

// A random id, kept in the data folder so that the next start finds the same one.
std::string FromInstallFile() {
    const std::string dir = UserDirs::DataDir();
    const std::string path = dir + "/device-id";
    std::string id = ReadTrimmed(path);
    // 32 random bytes make 64 digits, the same form as the SHA-256 identifier.
    if (IsHexOfLength(id, 64)) return id;
    const auto bytes = SecureRandom::Bytes(32);
    if (!bytes) return "";
    id = Hex::Encode(*bytes);
    // Written beside the target and renamed over it, so a reader finds the old file or the
    // complete new one, not half an id.
    const std::string tmp = path + ".tmp";
    bool stored = UserDirs::MakeDirs(dir);
    if (stored) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        stored = fd >= 0;
        if (stored) {
            const std::string line = id + "\n";
            // A short write counts as failure, and fsync comes before the rename so that the new
            // name does not point to data not yet on disk.
            stored = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && fsync(fd) == 0;
            // The close stands first in the condition so that the descriptor is released even
            // after a failed write.
            stored = ::close(fd) == 0 && stored;
        }
        stored = stored && std::rename(tmp.c_str(), path.c_str()) == 0;
        if (!stored) ::unlink(tmp.c_str());
    }
    // The id is still returned and serves this process, but the next start will not find it.
    if (!stored) Log::Warning("DeviceInfo: cannot keep the device identifier in " + path);
    return id;
}

// Registers itself with the application during static initialisation and passes Reset on to
// DeviceInfo.
struct DeviceModule : EngineModule {
    DeviceModule() { Application::AddModule(this, 920); }
    void Reset() override { DeviceInfo::Reset(); }
};
DeviceModule deviceModule;
}  // namespace

std::string DeviceInfo::UniqueIdentifier() {
    auto& s = S();
    // When both sources fail the cache stays empty, so the next call tries again.
    if (s.cached.empty()) s.cached = FromMachineId();
    if (s.cached.empty()) s.cached = FromInstallFile();
    return s.cached;
}

void DeviceInfo::SetMachineIdPath(const std::string& path) {
    S().machineIdPath = path;
    // Without this, an identifier taken from the earlier path would still be returned.
    S().cached.clear();
}

// A reference to simulated facts is valid only until UseProfile, UseSystem, SelectProfile or Reset
// replaces or drops them, so callers should not keep it.
const DeviceFacts& DeviceInfo::Facts() {
    static const SystemDeviceFacts system;
    const auto& s = S();
    if (s.simulated) return *s.simulated;
    return system;
}

bool DeviceInfo::IsSimulated() { return S().simulated != nullptr; }

void DeviceInfo::UseProfile(const DeviceProfile& profile) {
    S().simulated = std::make_unique<SimulatedDeviceFacts>(profile);
    // Only a headless run takes over the size; with a window, the profile's size shows up in the
    // facts alone.
    if (Application::IsHeadless()) Screen::SetSize(profile.screenWidth, profile.screenHeight);
    Log::Info("Device profile " + profile.name + ": " + profile.platform + ", " + std::to_string(profile.processorCount) +
              " processors, " + std::to_string(profile.systemMemorySize) + " MB memory, " +
              std::to_string(profile.graphicsMemorySize) + " MB graphics memory, screen " +
              std::to_string(profile.screenWidth) + "x" + std::to_string(profile.screenHeight));
}

bool DeviceInfo::SelectProfile(const std::string& name) {
    DeviceProfile profile;
    // Loading into a local first keeps the profile in force when the new one is refused.
    if (!DeviceProfile::Load(name, profile)) return false;
    UseProfile(profile);
    return true;
}

void DeviceInfo::UseSystem() { S().simulated.reset(); }

void DeviceInfo::Reset() { S() = DeviceState{}; }

}  // namespace engine
