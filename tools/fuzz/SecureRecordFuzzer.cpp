// Arbitrary bytes through the secure record store and the JSON readers behind it. The
// first byte picks what the rest is:
//   0 a sealed text for DecryptWithChecksum;
//   1 a stored record for LoadSecureData and ValidateAllData;
//   2 an inner record text, sealed properly first, so that the record parsing behind
//     the checksum is reached;
//   3 the payload part of an otherwise valid record;
//   4 a payload and a version: the payload is enciphered and sealed into a record of
//     that version, and must load back exactly, with a version warning only when the
//     version is not the current one;
//   5 a content asset file, loaded through the asset database;
//   6 a user settings file, read through Config;
//   7 a record text, read into a record and written back, which must be stable.
// Any crash, sanitizer report or broken check stops the run.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/JsonChecks.hpp"
#include "engine/core/JsonRecord.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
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
const char* const RECORD_KEY = "BoostingData";

std::string workDir;
Nocthar::SecureDataManager* manager = nullptr;

void RemoveWorkDir() {
    std::error_code ec;
    if (!workDir.empty()) std::filesystem::remove_all(workDir, ec);
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

enum class FuzzKind { Small, Large };
}  // namespace

namespace engine {
template <>
struct EnumNames<FuzzKind> {
    static constexpr bool defined = true;
    static std::vector<EnumEntry> Entries() { return {{0, "Small"}, {1, "Large"}}; }
};
}  // namespace engine

namespace {
// A content asset with a field of every kind the readers convert, and a reference that
// content can point anywhere, itself included.
struct FuzzAsset : engine::Asset {
    int32_t count = 0;
    uint8_t small = 0;
    int64_t big = 0;
    uint64_t huge = 0;
    float scale = 0;
    double precise = 0;
    bool flag = false;
    std::string text;
    engine::Vector2 offset;
    engine::Color tint;
    FuzzKind kind = FuzzKind::Small;
    std::vector<int32_t> numbers;
    std::vector<std::vector<float>> grid;
    engine::Asset* other = nullptr;
    void Reflect(engine::Reflector& r) override {
        r("count", count);
        r("small", small);
        r("big", big);
        r("huge", huge);
        r("scale", scale);
        r("precise", precise);
        r("flag", flag);
        r("text", text);
        r("offset", offset);
        r("tint", tint);
        r("kind", kind);
        r("numbers", numbers);
        r("grid", grid);
        r("other", other);
    }
};
ENGINE_REGISTER_ASSET(FuzzAsset);

// A record as the backend's are: flat fields, lists and nested objects.
struct FuzzRecord {
    struct Entry {
        std::string name;
        int32_t level = 0;
        float weight = 0;
        void Reflect(engine::Reflector& r) {
            r("name", name);
            r("level", level);
            r("weight", weight);
        }
    };
    std::string id;
    int64_t coins = 0;
    uint16_t slots = 0;
    double ratio = 0;
    bool active = false;
    std::vector<std::string> tags;
    Entry best;
    std::vector<Entry> entries;
    void Reflect(engine::Reflector& r) {
        r("id", id);
        r("coins", coins);
        r("slots", slots);
        r("ratio", ratio);
        r("active", active);
        r("tags", tags);
        r("best", best);
        r("entries", entries);
    }
};

bool LoggedWarningStartingWith(const engine::LogCapture& log, const std::string& prefix) {
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Warning && e.text.rfind(prefix, 0) == 0) return true;
    return false;
}

// The payload, enciphered under the payload key and sealed with the given version,
// loads back as exactly the payload; only a version other than the current one warns.
void PayloadRoundTrip(const std::string& text) {
    const size_t split = text.find('\n');
    const std::string payload = text.substr(0, split);
    std::string version = split == std::string::npos ? manager->CURRENT_VERSION : text.substr(split + 1);
    if (version.find('|') != std::string::npos) return;  // not a version a record can carry
    const std::string cipher = Nocthar::CryptoUtils::EncryptToBase64(payload, PAYLOAD_KEY);
    if (cipher.empty()) return;  // not a text: refused, nothing to seal
    const std::string inner = cipher + "|" + manager->DeviceId() + "|" + version;
    const std::string sealed = Nocthar::CryptoUtils::EncryptWithChecksum(inner, STORAGE_KEY, SALT);
    if (sealed.empty()) return;  // a version that is not a text
    engine::PlayerPrefs::SetString(RECORD_KEY, sealed);
    engine::LogCapture log;
    Check(manager->LoadSecureData(RECORD_KEY) == payload);
    Check(LoggedWarningStartingWith(log, "Data version mismatch for key: ") == (version != manager->CURRENT_VERSION));
    // And through the store's own save.
    if (manager->SaveSecureData(RECORD_KEY, cipher)) Check(manager->LoadSecureData(RECORD_KEY) == payload);
}

void LoadContent(const std::string& text) {
    engine::AssetDatabase::Clear();
    WriteFile(workDir + "/content/f.json", text);
    engine::AssetDatabase::LoadAny("f.json");
    // The same text as a path: nothing may load from outside the content folder.
    if (text.find('\0') == std::string::npos && text.size() < 256) {
        engine::Asset* a = engine::AssetDatabase::LoadAny(text);
        if (a) Check(!std::filesystem::path(a->Path()).lexically_normal().generic_string().starts_with(".."));
    }
    engine::AssetDatabase::Clear();
}

// Every text value of a flat settings object reads back as written.
void ReadSettings(const std::string& text) {
    const std::string path = workDir + "/fuzz-settings.json";
    WriteFile(path, text);
    engine::Config::SetUserPath(path);
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // A settings file nested deeper than a flat one is refused as a whole.
    const bool accepted = !j.is_discarded() && j.is_object() && engine::JsonDepthAtMost(j, 32);
    if (!j.is_discarded() && j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            engine::Config::GetInt(key);
            engine::Config::GetFloat(key);
            const auto read = engine::Config::GetText(key);
            if (accepted && value.is_string() && !std::getenv(engine::Config::EnvironmentName(key).c_str()))
                Check(read == value.get<std::string>());
        }
    }
    engine::Config::GetString("payloadKey");
    // Back to the settings that hold the test keys.
    engine::Config::SetUserPath(workDir + "/settings.json");
}

// A record read from any text writes out as a text that reads back to itself.
void RoundTripRecord(const std::string& text) {
    std::string error;
    const auto record = engine::JsonRecord::FromJson<FuzzRecord>(text, &error);
    if (!record) return;
    const std::string once = engine::JsonRecord::ToJson(*record);
    const auto again = engine::JsonRecord::FromJson<FuzzRecord>(once);
    Check(again.has_value());
    Check(engine::JsonRecord::ToJson(*again) == once);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "nocthar-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) abort();
    workDir = tmpl;
    atexit(RemoveWorkDir);
    std::filesystem::create_directories(workDir + "/content");
    WriteFile(workDir + "/defaults.json", "{}");
    WriteFile(workDir + "/settings.json", "{\"payloadKey\":\"" + PAYLOAD_KEY + "\",\"storageKey\":\"" + STORAGE_KEY +
                                              "\",\"checksumSalt\":\"" + SALT + "\"}");
    WriteFile(workDir + "/machine-id", "0123456789abcdef0123456789abcdef\n");
    engine::Config::SetDefaultsPath(workDir + "/defaults.json");
    engine::Config::SetUserPath(workDir + "/settings.json");
    engine::PlayerPrefs::SetStorePath(workDir + "/prefs.sqlite");
    engine::DeviceInfo::SetMachineIdPath(workDir + "/machine-id");
    engine::AssetDatabase::SetContentRoot(workDir + "/content");
    manager = Nocthar::SecureDataManager::Instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Nocthar::CryptoUtils;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 8) {
        case 0:
            CryptoUtils::DecryptWithChecksum(text, STORAGE_KEY, SALT);
            CryptoUtils::DecryptFromBase64(text, PAYLOAD_KEY);
            break;
        case 1:
            engine::PlayerPrefs::SetString(RECORD_KEY, text);
            manager->LoadSecureData(RECORD_KEY);
            manager->ValidateAllData();
            break;
        case 2:
        case 3: {
            // A properly sealed record around arbitrary inner text; in case 3 the
            // text is the payload part of an otherwise valid record.
            const std::string inner =
                data[0] % 8 == 2 ? text : text + "|" + manager->DeviceId() + "|" + manager->CURRENT_VERSION;
            const std::string sealed = CryptoUtils::EncryptWithChecksum(inner, STORAGE_KEY, SALT);
            if (sealed.empty()) break;  // not a text: refused, nothing sealed
            Check(CryptoUtils::DecryptWithChecksum(sealed, STORAGE_KEY, SALT) == inner);
            engine::PlayerPrefs::SetString(RECORD_KEY, sealed);
            const std::string payload = manager->LoadSecureData(RECORD_KEY);
            if (!payload.empty()) Check(CryptoUtils::EncryptToBase64(payload, PAYLOAD_KEY).size() > 0);
            break;
        }
        case 4:
            PayloadRoundTrip(text);
            break;
        case 5:
            LoadContent(text);
            break;
        case 6:
            ReadSettings(text);
            break;
        case 7:
            RoundTripRecord(text);
            break;
    }
    return 0;
}
