#pragma once
// The backend client against the local backend, started in this process on a free
// loopback port (over HTTP, or HTTPS with its own certificate trusted through the
// "tlsCaFile" setting). The wallet is a fixed Ed25519 key; the fixture signs the
// sign-in message as the wallet sign-in would. Every test's whole log is checked at the
// end for each access token the backend issued and for the signature.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devbackend/DevBackend.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/crypto/Base58.hpp"
#include "engine/crypto/Ed25519.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "game/online/API.hpp"
#include "game/online/CryptoUtils.hpp"
#include "game/online/InRunNotices.hpp"
#include "game/online/TestSecrets.hpp"
#include "game/online/WalletSignOut.hpp"
#include "support/EngineTest.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/TempDir.hpp"

namespace online_test {

inline const std::string DOMAIN = "play.nocthar.test";
inline const std::string BACKEND_VERSION = "2.0.0";
// Generous for exchanges that should succeed on a loaded machine; the tests that wait
// for the limit lower it on the API itself.
constexpr int SETTINGS_TIMEOUT = 5;
constexpr int SHORT_TIMEOUT = 1;
// The game scene's in-run notice, as the run director will provide it.
class RecordingNotices : public engine::Component, public Nocthar::InRunNotices {
public:
    std::vector<std::string> shown;
    void ShowNotification(const std::string& message) override { shown.push_back(message); }
};

// The wallet SDK's sign-out.
class RecordingWallet : public engine::Component, public Nocthar::WalletSignOut {
public:
    int logouts = 0;
    void Logout() override { ++logouts; }
};

class ApiFixture : public testing_support::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::ClearRegistry();
        dir.Write("machine-id", "0123456789abcdef0123456789abcdef\n");
        devbackend::Options o;
        o.tls = UseTls();
        o.payloadKey = PAYLOAD_KEY;
        o.signInDomain = DOMAIN;
        o.gameVersion = BACKEND_VERSION;
        o.reportLogPath = dir / "reports.log";
        o.certificatePath = dir / "backend-cert.pem";
        backend = std::make_unique<devbackend::DevBackend>(o);
        std::string error;
        ASSERT_TRUE(backend->Start(&error)) << error;
        PointAtTestFiles(SETTINGS_TIMEOUT);

        const std::string seed(engine::Ed25519::SEED_SIZE, '\x2a');
        wallet = *engine::Ed25519::FromSeed(seed);
        address = engine::Base58::Encode(wallet.publicKey);
        signature = Sign(devbackend::DevBackend::SignInMessage(DOMAIN, address));
    }

    void TearDown() override {
        // No access token and no signature in any log line of the test.
        for (const auto& entry : log.Entries()) {
            for (const std::string& token : backend->IssuedTokens())
                EXPECT_EQ(entry.text.find(token), std::string::npos) << "token in the log: " << entry.text;
            EXPECT_EQ(entry.text.find(signature), std::string::npos) << "signature in the log: " << entry.text;
            EXPECT_EQ(entry.text.find("Bearer"), std::string::npos) << entry.text;
        }
        EngineTest::TearDown();
        backend->Stop();
        engine::SceneManager::ClearRegistry();
    }

    virtual bool UseTls() const { return false; }

    void PointAtTestFiles(int timeoutSeconds) {
        WriteSettings(backend->BaseUrl(), timeoutSeconds);
        engine::PlayerPrefs::SetStorePath(dir / "prefs.sqlite");
        engine::DeviceInfo::SetMachineIdPath(dir / "machine-id");
    }
    // A new process on the same files.
    void Restart(int timeoutSeconds) {
        engine::Application::Reset();
        PointAtTestFiles(timeoutSeconds);
    }

    void WriteSettings(const std::string& baseUrl, int timeoutSeconds) {
        nlohmann::json j = {{"payloadKey", PAYLOAD_KEY},    {"storageKey", STORAGE_KEY},
                            {"checksumSalt", SALT},         {"signInDomain", DOMAIN},
                            {"backendBaseUrl", baseUrl},    {"requestTimeoutSeconds", timeoutSeconds}};
        if (UseTls()) j["tlsCaFile"] = dir / "backend-cert.pem";
        dir.Write("defaults.json", j.dump());
        engine::Config::SetDefaultsPath(dir / "defaults.json");
        engine::Config::SetUserPath(dir / "user.json");
    }

    std::string Sign(const std::string& message) const {
        return engine::Base58::Encode(*engine::Ed25519::Sign(message, wallet.secretKey));
    }

    // What the wallet sign-in leaves before it runs the refresh.
    void ConnectWallet(const std::string& sig) {
        engine::PlayerPrefs::SetString("WalletAddress", address);
        engine::PlayerPrefs::SetString("signature", sig);
    }

    // Runs the refresh to its end (every ending raises OnBoostingDataUpdated).
    void Refresh() {
        bool updated = false;
        Nocthar::API::OnBoostingDataUpdated.Add([&] { updated = true; });
        Nocthar::API::GetPlayerBoostingData();
        ASSERT_TRUE(testing_support::PumpUntil([&] { return updated; }));
        Nocthar::API::OnBoostingDataUpdated.Clear();
    }

    void SignIn() {
        ConnectWallet(signature);
        Refresh();
        ASSERT_EQ(engine::PlayerPrefs::GetString("WalletAddress"), address);
    }

    // Runs frames until every routine has ended.
    static void Settle() {
        ASSERT_TRUE(testing_support::PumpUntil([] { return engine::Scheduler::LiveCount() == 0; }));
    }

    std::string PlayGameReport(int energy = 5) const {
        return nlohmann::ordered_json{{"walletAddress", address}, {"energyConsumption", energy},
                                      {"characterName", "Knight"}, {"HP", 120.5},
                                      {"armor", 2},                {"movespeed", 3.5},
                                      {"luck", 0.25}}
            .dump();
    }
    std::string GameOverReport(const std::string& result, int playTime) const {
        return nlohmann::ordered_json{{"walletAddress", address},
                                      {"playTime", playTime},
                                      {"monstersKilled", 42},
                                      {"damageDealt", 1234},
                                      {"damageTaken", 56},
                                      {"point", result == "HealthCheck" ? 0 : 789},
                                      {"mode", "Normal"},
                                      {"result", result},
                                      {"characterName", "Knight"},
                                      {"level", 7},
                                      {"abilities", nlohmann::json::array()},
                                      {"endTime", "2026-12-26T18:00:00.0000000Z"},
                                      {"sessionId", engine::PlayerPrefs::GetString("SessionId")}}
            .dump();
    }
    static std::string Encrypt(const std::string& json) { return Nocthar::CryptoUtils::EncryptToBase64(json, PAYLOAD_KEY); }

    std::vector<nlohmann::json> ReportLog() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir / "reports.log");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    testing_support::TempDir dir;
    testing_support::ScopedEnv noPayloadKey{"NOCTHAR_PAYLOAD_KEY", nullptr};
    testing_support::ScopedEnv noStorageKey{"NOCTHAR_STORAGE_KEY", nullptr};
    testing_support::ScopedEnv noSalt{"NOCTHAR_CHECKSUM_SALT", nullptr};
    testing_support::ScopedEnv noBaseUrl{"NOCTHAR_BACKEND_BASE_URL", nullptr};
    testing_support::ScopedEnv noTimeout{"NOCTHAR_REQUEST_TIMEOUT_SECONDS", nullptr};
    testing_support::ScopedEnv noCaFile{"NOCTHAR_TLS_CA_FILE", nullptr};
    std::unique_ptr<devbackend::DevBackend> backend;
    engine::Ed25519::KeyPair wallet;
    std::string address;
    std::string signature;
};

}  // namespace online_test
