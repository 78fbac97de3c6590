#pragma once
// A run's surroundings on test files: settings with the payload and storage keys, the
// preferences store and the machine id in a temporary folder, and a way to store the
// boosting record as the backend client would.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonRecord.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "game/online/API.hpp"
#include "game/online/CryptoUtils.hpp"
#include "game/online/PlayerBoostingData.hpp"
#include "game/online/SecureDataManager.hpp"
#include "game/online/TestSecrets.hpp"
#include "support/EngineTest.hpp"
#include "support/TempDir.hpp"

namespace run_test {

// Settings with the test keys, and the preferences and machine id in dir.
inline void PointAtTestFiles(const testing_support::TempDir& dir) {
    dir.Write("machine-id", "0123456789abcdef0123456789abcdef\n");
    const nlohmann::json j = {{"payloadKey", online_test::PAYLOAD_KEY},
                              {"storageKey", online_test::STORAGE_KEY},
                              {"checksumSalt", online_test::SALT},
                              {"backendBaseUrl", "http://127.0.0.1:9/api"}};
    dir.Write("defaults.json", j.dump());
    engine::Config::SetDefaultsPath(dir / "defaults.json");
    engine::Config::SetUserPath(dir / "user.json");
    engine::PlayerPrefs::SetStorePath(dir / "prefs.sqlite");
    engine::DeviceInfo::SetMachineIdPath(dir / "machine-id");
}

// The boosting record of a wallet and the energy left on the device.
inline void StoreBoosting(const std::string& wallet, int energyRemain) {
    Nocthar::PlayerBoostingData record;
    record.WalletAddress = wallet;
    record.RemainEnergy = energyRemain;
    record.TotalEnergy = energyRemain;
    Nocthar::SecureDataManager::Instance()->SaveSecureData(
        Nocthar::API::BOOSTING_KEY,
        Nocthar::CryptoUtils::EncryptToBase64(engine::JsonRecord::ToJson(record), online_test::PAYLOAD_KEY));
    engine::PlayerPrefs::SetInt(Nocthar::API::ENERGY_KEY, energyRemain);
}

inline std::string Decrypt(const std::string& cipher) {
    return Nocthar::CryptoUtils::DecryptFromBase64(cipher, online_test::PAYLOAD_KEY);
}

class RunFixture : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PointAtTestFiles(dir);
    }

    testing_support::TempDir dir;
};

}  // namespace run_test
