// Arbitrary stored text through the secure record store. The first byte picks what the
// rest is: a sealed text for DecryptWithChecksum, a stored record for LoadSecureData
// and ValidateAllData, or an inner record text that is sealed properly first, so that
// the record parsing and the payload decryption behind the checksum are reached too.
// Any crash, sanitizer report or broken round trip stops the run.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "game/online/CryptoUtils.hpp"
#include "game/online/SecureDataManager.hpp"

namespace {
// Test values only, the same as the online tests'.
const std::string PAYLOAD_KEY = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
const std::string STORAGE_KEY = "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210";
const std::string SALT = "NoctharTestSalt_2026";

std::string workDir;
Nocthar::SecureDataManager* manager = nullptr;

void RemoveWorkDir() {
    std::error_code ec;
    if (!workDir.empty()) std::filesystem::remove_all(workDir, ec);
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "nocthar-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) abort();
    workDir = tmpl;
    atexit(RemoveWorkDir);
    std::ofstream(workDir + "/defaults.json") << "{}";
    std::ofstream(workDir + "/settings.json") << "{\"payloadKey\":\"" << PAYLOAD_KEY << "\",\"storageKey\":\""
                                              << STORAGE_KEY << "\",\"checksumSalt\":\"" << SALT << "\"}";
    std::ofstream(workDir + "/machine-id") << "0123456789abcdef0123456789abcdef\n";
    engine::Config::SetDefaultsPath(workDir + "/defaults.json");
    engine::Config::SetUserPath(workDir + "/settings.json");
    engine::PlayerPrefs::SetStorePath(workDir + "/prefs.sqlite");
    engine::DeviceInfo::SetMachineIdPath(workDir + "/machine-id");
    manager = Nocthar::SecureDataManager::Instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Nocthar::CryptoUtils;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            CryptoUtils::DecryptWithChecksum(text, STORAGE_KEY, SALT);
            CryptoUtils::DecryptFromBase64(text, PAYLOAD_KEY);
            break;
        case 1:
            engine::PlayerPrefs::SetString("BoostingData", text);
            manager->LoadSecureData("BoostingData");
            manager->ValidateAllData();
            break;
        case 2:
        case 3: {
            // A properly sealed record around arbitrary inner text; in case 3 the
            // text is the payload part of an otherwise valid record.
            const std::string inner =
                data[0] % 4 == 2 ? text : text + "|" + manager->DeviceId() + "|" + manager->CURRENT_VERSION;
            const std::string sealed = CryptoUtils::EncryptWithChecksum(inner, STORAGE_KEY, SALT);
            if (sealed.empty()) break;  // not a text: refused, nothing sealed
            Check(CryptoUtils::DecryptWithChecksum(sealed, STORAGE_KEY, SALT) == inner);
            engine::PlayerPrefs::SetString("BoostingData", sealed);
            const std::string payload = manager->LoadSecureData("BoostingData");
            if (!payload.empty()) Check(CryptoUtils::EncryptToBase64(payload, PAYLOAD_KEY).size() > 0);
            break;
        }
    }
    return 0;
}
