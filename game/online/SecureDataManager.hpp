#pragma once
// The process-wide keeper of secure records in the preferences. A record binds a
// payload to this device and the game's version and is sealed under the storage key
// with a salted checksum, so that a copied or edited record is refused.
//
// The storage key and the checksum salt are settings ("storageKey", "checksumSalt"):
// made once per install from the system's random source when absent and kept in the
// user's settings file. The payload key ("payloadKey") is the backend's and has no
// built-in value. None of them is ever logged.
#include <atomic>
#include <mutex>
#include <string>

#include "engine/core/Component.hpp"

namespace Nocthar {

class SecureDataManager : public engine::Component {
public:
    SecureDataManager();

    // The storage key and the checksum salt, read (or made) when the component is built.
    const std::string ENCRYPTION_KEY;
    const std::string SALT;
    static constexpr const char* DEVICE_ID_KEY = "DeviceID";
    static constexpr const char* DATA_VERSION_KEY = "DataVersion";
    // The version written into and expected in records.
    std::string CURRENT_VERSION = "1.0";

    // Found in the loaded scenes or created (and kept across scene loads); never null,
    // never an object that is destroyed or on its way out.
    static SecureDataManager* Instance();

    // True when the record reached the preferences file; a failure is logged.
    bool SaveSecureData(const std::string& key, const std::string& data);
    std::string LoadSecureData(const std::string& key);
    bool HasSecureData(const std::string& key) const;
    bool ValidateAllData();
    void DeleteSecureData(const std::string& key);
    void ClearAllSecureData();

    static bool IsInitialized();
    static void EnsureInitialized();

    const std::string& DeviceId() const { return deviceId; }

    // Setting names.
    static constexpr const char* STORAGE_KEY_SETTING = "storageKey";
    static constexpr const char* SALT_SETTING = "checksumSalt";
    static constexpr const char* PAYLOAD_KEY_SETTING = "payloadKey";

    void OnCreate() override;
    void OnDestroy() override;

    // Application reset: no instance (fresh-process state).
    static void ResetInstance();

private:
    void SetupDeviceId();

    // Read without the lock on the fast path, so atomic.
    static inline std::atomic<SecureDataManager*> instance{nullptr};
    static inline std::mutex lockObject;
    std::string deviceId;
};

}  // namespace Nocthar
