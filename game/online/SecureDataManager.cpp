/*
 * Keeps sealed records in the preferences, each bound to this device's id, through one shared
 * component that is found or made on demand. The storage key and salt are settled at construction,
 * the device id and version in the creation hook, so that hook must have run before records are
 * saved or loaded. Saving adds one layer of encryption around data that is expected to be
 * enciphered already under the payload key. Loading removes both layers, checking the checksum,
 * the layout and the device id on the way.
 */
#include "game/online/SecureDataManager.hpp"

#include <chrono>
#include <ctime>
#include <exception>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/TextUtil.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/crypto/Base64.hpp"
#include "engine/crypto/Hex.hpp"
#include "engine/crypto/SecureRandom.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "game/online/CryptoUtils.hpp"

namespace Nocthar {
namespace {
using engine::Config;
using engine::Log;
using engine::PlayerPrefs;

// The secure records the game keeps.
const char* const SECURE_KEYS[] = {"BoostingData"};

// Destruction is requested first and carried out later, so a non-null pointer is not enough:
// neither the component nor its object may be on its way out.
bool Alive(const SecureDataManager* m) {
    return m && !m->IsDestroyRequested() && m->GetGameObject() && !m->GetGameObject()->IsDestroyRequested();
}

// A storage key: 64 hex digits. A salt: 20 characters (Base64 of 15 bytes, so no padding).
std::string MakeStorageKey() {
    const auto bytes = engine::SecureRandom::Bytes(32);
    return bytes ? engine::Hex::Encode(*bytes) : "";
}
std::string MakeSalt() {
    const auto bytes = engine::SecureRandom::Bytes(15);
    return bytes ? engine::Base64::Encode(*bytes) : "";
}

// The setting, or a new random value kept in the user's settings file for every later
// start (records sealed now must stay readable).
std::string SettingOrMade(const char* setting, std::string (*make)()) {
    // A value already set wins. Otherwise one is made; if there is no random source nothing is
    // stored, so the next start tries again.
    std::string value = Config::GetString(setting);
    if (!value.empty()) return value;
    value = make();
    if (value.empty()) {
        Log::Error(std::string("SecureDataManager: no random source to make the setting ") + setting);
        return value;
    }
    // A failed write is only logged: the value is still returned and serves for this session.
    if (!Config::SetUserValue(setting, value))
        Log::Error(std::string("SecureDataManager: could not keep the new setting ") + setting +
                   "; records saved now will not load after a restart");
    return value;
}

// The local clock as 100-nanosecond ticks since 0001-01-01 00:00:00.
long long LocalTicks() {
    // The time zone offset, in seconds east of UTC, turns UTC into local time. At 1970-01-01
    // 00:00:00 UTC in a zone one hour ahead, the sum is 621355968000000000 + 0 + 3600 * 10000000 =
    // 621356004000000000.
    constexpr long long TICKS_AT_UNIX_EPOCH = 621355968000000000LL;
    constexpr long long TICKS_PER_SECOND = 10000000LL;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const long long sinceEpoch =
        std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, TICKS_PER_SECOND>>>(
            now.time_since_epoch())
            .count();
    return TICKS_AT_UNIX_EPOCH + sinceEpoch + static_cast<long long>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

// Ties the application reset to this class, so that a reset does not leave the old instance
// pointer in place.
struct SecureDataManagerModule : engine::EngineModule {
    SecureDataManagerModule() { engine::Application::AddModule(this, 1000); }
    void Reset() override { SecureDataManager::ResetInstance(); }
};
// Nothing refers to this object by name; its construction at program start does the registration.
SecureDataManagerModule secureDataManagerModule;
}  // namespace

ENGINE_REGISTER_COMPONENT(SecureDataManager);

// On a first start, construction itself makes the key and the salt and writes them to the user's
// settings.
SecureDataManager::SecureDataManager()
    : ENCRYPTION_KEY(SettingOrMade(STORAGE_KEY_SETTING, MakeStorageKey)), SALT(SettingOrMade(SALT_SETTING, MakeSalt)) {}

SecureDataManager* SecureDataManager::Instance() {
    // The usual case returns without the lock. The test is repeated under the lock because another
    // caller may have set the instance while this one waited.
    if (SecureDataManager* current = instance; Alive(current)) return current;
    std::lock_guard lock(lockObject);
    if (!Alive(instance)) {
        // One on its way out counts as none: it must not be handed out.
        instance = nullptr;
        if (SecureDataManager* found = engine::SceneManager::FindObjectOfType<SecureDataManager>(); Alive(found)) {
            instance = found;
            Log::Info("Found existing SecureDataManager instance");
        } else {
            engine::GameObject* go = engine::GameObject::Create("SecureDataManager");
            SecureDataManager* made = go->AddComponent<SecureDataManager>();
            // If the creation hook has already run inside AddComponent, it has set the instance
            // itself; this covers a hook that is still to run. OnCreate does not take lockObject,
            // which is held here.
            if (!instance) instance = made;
            engine::SceneManager::DontDestroyOnLoad(go);
            Log::Info("Created new SecureDataManager instance");
        }
    }
    return instance;
}

void SecureDataManager::OnCreate() {
    // Instance may have found this component before its creation hook ran (another
    // component's creation hook asked first): it still needs its device id and version.
    if (!Alive(instance) || instance == this) {
        instance = this;
        engine::SceneManager::DontDestroyOnLoad(GetGameObject());
        SetupDeviceId();
        CURRENT_VERSION = engine::Application::Version();
        Log::Warning("SecureDataManager creation completed successfully");
    } else {
        Log::Warning("Duplicate SecureDataManager found, destroying this instance");
        // The whole object goes, with whatever other components it carries. OnDestroy compares
        // pointers first, so the end of a duplicate does not clear the surviving instance.
        engine::Destroy(GetGameObject());
    }
}

void SecureDataManager::OnDestroy() {
    // Never leave a pointer to a destroyed object behind.
    if (instance == this) instance = nullptr;
}

// Forgets the pointer only; the component itself is not destroyed.
void SecureDataManager::ResetInstance() { instance = nullptr; }

// Reuses the stored id whenever it can, because LoadSecureData refuses a record sealed under a
// different one.
void SecureDataManager::SetupDeviceId() {
    if (PlayerPrefs::HasKey(DEVICE_ID_KEY)) {
        std::string stored = PlayerPrefs::GetString(DEVICE_ID_KEY);
        // A "|" in the id would make every record unreadable: such an id is made anew.
        if (!stored.empty() && stored.find('|') == std::string::npos) {
            deviceId = std::move(stored);
            return;
        }
    }
    deviceId = engine::DeviceInfo::UniqueIdentifier() + "_" + std::to_string(LocalTicks());
    PlayerPrefs::SetString(DEVICE_ID_KEY, deviceId);
    // Saved at once, so that records sealed under this id still match after a restart.
    PlayerPrefs::Save();
}

// The data must be Base64 text enciphered under the payload key, since LoadSecureData decrypts
// that part again. With data QUJD, id dev_1 and version 1.0, the text to seal is "QUJD|dev_1|1.0";
// a "|" within the data would make a fourth part and the record would not load. True is returned
// only once the preferences have been saved.
bool SecureDataManager::SaveSecureData(const std::string& key, const std::string& data) {
    try {
        const std::string sealed =
            CryptoUtils::EncryptWithChecksum(data + "|" + deviceId + "|" + CURRENT_VERSION, ENCRYPTION_KEY, SALT);
        if (sealed.empty()) {
            // The cipher failed: nothing is stored and nothing is reported as saved.
            Log::Error("Error saving secure data: the record could not be encrypted");
            Log::Error("Stack trace: SecureDataManager::SaveSecureData > CryptoUtils::EncryptWithChecksum");
            return false;
        }
        PlayerPrefs::SetString(key, sealed);
        if (!PlayerPrefs::Save()) {
            // The record stays in memory for this session, as the preferences do when
            // their file fails; what did not reach the file is not called saved.
            Log::Error("Error saving secure data: the preferences could not be saved");
            Log::Error("Stack trace: SecureDataManager::SaveSecureData > PlayerPrefs::Save");
            return false;
        }
        Log::Info("Successfully saved secure data for key: " + key);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Error saving secure data: ") + e.what());
        Log::Error("Stack trace: SecureDataManager::SaveSecureData");
        return false;
    }
}

// Returns the plain text inside both layers, or "" when the record is absent or any step fails, so
// a caller cannot tell these cases apart by the result.
std::string SecureDataManager::LoadSecureData(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) return "";
    try {
        const std::string inner = CryptoUtils::DecryptWithChecksum(PlayerPrefs::GetString(key), ENCRYPTION_KEY, SALT);
        // A record written by SaveSecureData holds at least its two separators, so an empty text
        // here can only mean that opening it failed.
        if (inner.empty()) {
            Log::Warning("Failed to decrypt data for key: " + key);
            return "";
        }
        const std::vector<std::string> parts = engine::SplitKeepingEmpty(inner, '|');
        if (parts.size() != 3) {
            Log::Warning("Invalid data format for key: " + key);
            return "";
        }
        if (parts[1] != deviceId) {
            Log::Warning("Device ID mismatch for key: " + key + ". Data may have been copied from another device.");
            return "";
        }
        // Unlike the device id, a different version is only logged: records sealed before a game
        // update stay readable.
        if (parts[2] != CURRENT_VERSION) {
            Log::Warning("Data version mismatch for key: " + key + ". Expected: " + CURRENT_VERSION +
                         ", Got: " + parts[2]);
        }
        // The inner layer has its own key, read from the settings at each load and distinct from
        // the storage key that opened the outer layer.
        const std::string payloadKey = Config::GetString(PAYLOAD_KEY_SETTING);
        if (payloadKey.empty()) {
            Log::Error("Error loading secure data: the payload key is not set");
            return "";
        }
        return CryptoUtils::DecryptFromBase64(parts[0], payloadKey);
    } catch (const std::exception& e) {
        Log::Error(std::string("Error loading secure data: ") + e.what());
        return "";
    }
}

// Tells only that something is stored under the key; LoadSecureData may still fail to open it.
bool SecureDataManager::HasSecureData(const std::string& key) const { return PlayerPrefs::HasKey(key); }

// An absent record counts as valid. A present one is opened completely, and the loop goes on after
// a failure so that each bad key is logged.
bool SecureDataManager::ValidateAllData() {
    bool valid = true;
    for (const char* key : SECURE_KEYS) {
        if (PlayerPrefs::HasKey(key) && LoadSecureData(key).empty()) {
            Log::Warning(std::string("Data validation failed for key: ") + key);
            valid = false;
        }
    }
    return valid;
}

void SecureDataManager::DeleteSecureData(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) return;
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
}

// Wipes every preference, not just the sealed records: the wallet address, the signature and the
// stored device id go too.
void SecureDataManager::ClearAllSecureData() {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
}

// Only looks and never creates an instance. The device id is the sign that the creation hook has
// done its work.
bool SecureDataManager::IsInitialized() {
    const SecureDataManager* current = instance;
    return Alive(current) && !current->deviceId.empty();
}

void SecureDataManager::EnsureInitialized() {
    if (IsInitialized()) return;
    Log::Info("SecureDataManager not fully initialized, forcing initialization");
    // Called for its effect, finding or making the instance. A component found before its creation
    // hook has run gets its device id only when that hook runs.
    Instance();
    Log::Info("SecureDataManager initialization triggered");
}

}  // namespace Nocthar
