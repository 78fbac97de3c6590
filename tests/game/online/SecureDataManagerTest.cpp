/*
 * Checks how sealed records are saved, verified and opened again, and how the single manager
 * object is created, found, replaced and restarted. A record joins the encrypted payload, the
 * device id and the version with '|', encrypts that with the storage key and adds a salted
 * checksum; loading undoes these layers in turn and then decrypts the payload with the payload
 * key. The fixture keeps settings, preferences and machine id in a temporary folder, so a restart
 * is an engine reset followed by pointing at the same files. Anything the manager reads at set-up
 * must be in place before the first call of Instance().
 */
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "game/online/CryptoUtils.hpp"
#include "game/online/SecureDataManager.hpp"
#include "game/online/TestSecrets.hpp"
#include "support/EngineTest.hpp"
#include "support/TempDir.hpp"

using engine::LogLevel;
using engine::PlayerPrefs;
using Nocthar::CryptoUtils;
using Nocthar::SecureDataManager;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using namespace online_test;

namespace {

constexpr const char* KEY = "BoostingData";
// printf %s 'nocthar-device-id-v1:0123456789abcdef0123456789abcdef' | openssl dgst -sha256
constexpr const char* HASHED_MACHINE_ID = "8ca123fa0855a0d1828b606b9a1f487f236ef892f93e77fd39464564594a96b4";

class SecureDataManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The file ends in a newline, while HASHED_MACHINE_ID was computed over the 32 characters
        // alone, so the newline has to be stripped before hashing.
        dir.Write("machine-id", "0123456789abcdef0123456789abcdef\n");
        WriteSettings(STORAGE_KEY, SALT);
        PointAtTestFiles();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Scenes registered by one test would otherwise still be there for the next one.
        engine::SceneManager::ClearRegistry();
    }
    void WriteSettings(const std::string& storageKey, const std::string& salt) {
        nlohmann::json j = {{"payloadKey", PAYLOAD_KEY}};
        // An empty argument leaves the setting out of the file altogether, which is how a test
        // gets a missing key or salt. The payload key is written in either case.
        if (!storageKey.empty()) j["storageKey"] = storageKey;
        if (!salt.empty()) j["checksumSalt"] = salt;
        dir.Write("config/settings.json", j.dump());
    }
    void PointAtTestFiles() {
        // No test writes defaults.json, so the values in force come from the user settings or the
        // environment.
        engine::Config::SetDefaultsPath(dir / "defaults.json");
        engine::Config::SetUserPath(dir / "config/settings.json");
        PlayerPrefs::SetStorePath(dir / "prefs.sqlite");
        engine::DeviceInfo::SetMachineIdPath(dir / "machine-id");
    }
    // A new process on the same files.
    void Restart() {
        // The reset drops the engine's state, including the manager, so pointers taken before a
        // restart must not be used after it. The paths have to be set again before anything reads
        // settings or preferences.
        engine::Application::Reset();
        log.Clear();
        PointAtTestFiles();
    }
    // The instance on a device whose id the preferences already hold.
    SecureDataManager* OnDevice(const std::string& id) {
        // The id must be stored before the instance exists: the manager takes it over at set-up
        // and a running one keeps what it has.
        PlayerPrefs::SetString("DeviceID", id);
        return SecureDataManager::Instance();
    }

    TempDir dir;
    // Settings of the developer's shell must not leak in.
    ScopedEnv noPayloadKey{"NOCTHAR_PAYLOAD_KEY", nullptr};
    ScopedEnv noStorageKey{"NOCTHAR_STORAGE_KEY", nullptr};
    ScopedEnv noSalt{"NOCTHAR_CHECKSUM_SALT", nullptr};
};

const std::string VERSION_WARNING_PREFIX = "Data version mismatch for key: BoostingData. Expected: ";

TEST_F(SecureDataManagerTest, LoadsARecordSealedElsewhereWithAVersionWarning) {
    auto* m = OnDevice(RECORD_DEVICE_ID);
    PlayerPrefs::SetString(KEY, RECORD);
    // Creating the instance writes log lines of its own. Clearing them lets the size check below
    // count just the lines of the load.
    log.Clear();
    EXPECT_EQ(m->LoadSecureData(KEY), PAYLOAD_JSON);
    // The record was written by 1.0.3 and the running version differs. A version difference only
    // warns and the payload is still returned, unlike a different device id.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, VERSION_WARNING_PREFIX + engine::Application::Version() +
                                                    ", Got: " + RECORD_VERSION));
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(SecureDataManagerTest, SavesTheRecordByteForByte) {
    auto* m = OnDevice(RECORD_DEVICE_ID);
    // The version is sealed into the record, so it has to be 1.0.3 for the result to equal RECORD.
    // The comparison works because sealing has no random part: the same key, salt, device, version
    // and payload give the same text.
    m->CURRENT_VERSION = RECORD_VERSION;
    log.Clear();
    m->SaveSecureData(KEY, PAYLOAD_CIPHER);
    EXPECT_EQ(PlayerPrefs::GetString(KEY), RECORD);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Successfully saved secure data for key: BoostingData"));
    // Saved to the file: the next start reads it back.
    Restart();
    auto* again = SecureDataManager::Instance();
    // The new instance starts with the application's version again, so the older one has to be set
    // once more to match the record.
    again->CURRENT_VERSION = RECORD_VERSION;
    EXPECT_EQ(again->DeviceId(), RECORD_DEVICE_ID);
    EXPECT_EQ(again->LoadSecureData(KEY), PAYLOAD_JSON);
}

TEST_F(SecureDataManagerTest, ARecordCopiedFromAnotherDeviceIsRefused) {
    // Key and salt are the same as for RECORD, so decryption and checksum succeed and the device
    // id is the one thing that differs.
    auto* m = OnDevice("device-B_638764380123456789");
    PlayerPrefs::SetString(KEY, RECORD);
    log.Clear();
    EXPECT_EQ(m->LoadSecureData(KEY), "");
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Device ID mismatch for key: BoostingData. Data may have been copied from another device."));
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString(KEY), RECORD);  // refused, not removed
}

TEST_F(SecureDataManagerTest, ARecordOfAnOlderVersionLoadsWithAWarning) {
    auto* m = SecureDataManager::Instance();
    m->CURRENT_VERSION = "1.0.3";
    m->SaveSecureData(KEY, PAYLOAD_CIPHER);
    m->CURRENT_VERSION = "1.0.4";
    log.Clear();
    EXPECT_EQ(m->LoadSecureData(KEY), PAYLOAD_JSON);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, VERSION_WARNING_PREFIX + "1.0.4, Got: 1.0.3"));
}

struct RefusalCase {
    const char* name;
    std::string stored;
    std::vector<std::pair<LogLevel, std::string>> logged;  // exact lines, in order
};

// Applies just the outer layer, with the store's own key and salt. The checksum then holds, and
// the case gets as far as the checks on the parts inside.
std::string SealForStore(const std::string& inner) { return CryptoUtils::EncryptWithChecksum(inner, STORAGE_KEY, SALT); }

TEST_F(SecureDataManagerTest, RecordsThatAreNotWhole) {
    const std::string failed = "Failed to decrypt data for key: BoostingData";
    const std::string format = "Invalid data format for key: BoostingData";
    std::string tampered = RECORD;
    // Swaps one character of the ciphertext and leaves the checksum as it was. Choosing between
    // two letters makes sure the text changes whatever stood there; here the 'o' becomes 'A'.
    tampered[3] = tampered[3] == 'A' ? 'B' : 'A';
    // The cases go from the outer layer inwards: no seal, wrong checksum, wrong number of parts,
    // then a payload that cannot be decrypted. The last two carry the right device id and the
    // running version, so no device or version warning comes before the expected error.
    const RefusalCase cases[] = {
        {"not sealed", "garbage", {{LogLevel::Warning, "Invalid encrypted data format"}, {LogLevel::Warning, failed}}},
        {"tampered",
         tampered,
         {{LogLevel::Warning, "Data integrity check failed - data may have been tampered with"},
          {LogLevel::Warning, failed}}},
        {"sealed under another salt", CryptoUtils::EncryptWithChecksum("x|y|z", STORAGE_KEY, "other"),
         {{LogLevel::Warning, "Data integrity check failed - data may have been tampered with"},
          {LogLevel::Warning, failed}}},
        {"two parts", SealForStore(PAYLOAD_CIPHER + "|" + RECORD_DEVICE_ID), {{LogLevel::Warning, format}}},
        {"four parts", SealForStore(PAYLOAD_CIPHER + "|" + RECORD_DEVICE_ID + "|1.0|x"), {{LogLevel::Warning, format}}},
        {"empty payload part", SealForStore("|" + RECORD_DEVICE_ID + "|" + engine::Application::Version()),
         {{LogLevel::Error, "Error in DecryptFromBase64: "}}},
        {"payload not under the payload key", SealForStore(CryptoUtils::EncryptToBase64("x", STORAGE_KEY) + "|" +
                                                           RECORD_DEVICE_ID + "|" + engine::Application::Version()),
         {{LogLevel::Error, "Error in DecryptFromBase64: "}}},
    };
    auto* m = OnDevice(RECORD_DEVICE_ID);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetString(KEY, c.stored);
        log.Clear();
        EXPECT_EQ(m->LoadSecureData(KEY), "");
        // This must be an ASSERT: the loop below indexes the log by the expected count and would
        // run past its end if lines were lacking.
        ASSERT_EQ(log.Entries().size(), c.logged.size());
        for (size_t i = 0; i < c.logged.size(); ++i) {
            EXPECT_EQ(log.Entries()[i].level, c.logged[i].first);
            // rfind with start position 0 can match at the beginning only, so the expected text is
            // compared as a prefix. A line may go on with details, as "Error in DecryptFromBase64:
            // " does.
            EXPECT_EQ(log.Entries()[i].text.rfind(c.logged[i].second, 0), 0u) << log.Entries()[i].text;
        }
    }
    // A key stored as another type is no record either.
    PlayerPrefs::SetInt(KEY, 5);
    EXPECT_EQ(m->LoadSecureData(KEY), "");
    // An absent record is quietly nothing.
    PlayerPrefs::DeleteKey(KEY);
    log.Clear();
    EXPECT_EQ(m->LoadSecureData(KEY), "");
    // An absent record gives the same empty result as a refused one; the silent log is what tells
    // them apart.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SecureDataManagerTest, WithoutAPayloadKeyNothingLoads) {
    auto* m = OnDevice(RECORD_DEVICE_ID);
    PlayerPrefs::SetString(KEY, RECORD);
    WriteSettings(STORAGE_KEY, SALT);
    dir.Write("config/settings.json",
              nlohmann::json{{"storageKey", STORAGE_KEY}, {"checksumSalt", SALT}}.dump());
    // The manager was set up while the payload key was still there. The load fails all the same,
    // so the key is looked up when a record is opened, not remembered from set-up.
    engine::Config::SetUserPath(dir / "config/settings.json");
    log.Clear();
    EXPECT_EQ(m->LoadSecureData(KEY), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error loading secure data: the payload key is not set"));
}

TEST_F(SecureDataManagerTest, AFailedEncryptionStoresNothingAndIsNotReportedAsSaved) {
    auto* m = OnDevice(RECORD_DEVICE_ID);
    m->CURRENT_VERSION = RECORD_VERSION;
    m->SaveSecureData(KEY, PAYLOAD_CIPHER);
    log.Clear();
    // The byte 0xFF cannot occur in valid UTF-8, so this text makes the encryption fail before
    // there is anything to store.
    m->SaveSecureData(KEY, "\xff not a text");
    EXPECT_FALSE(log.Contains("Successfully saved secure data for key: BoostingData"));
    bool saving = false, trace = false;
    // Both lines end in details of the failure, so each is recognised by its level and its
    // beginning.
    for (const auto& e : log.Entries()) {
        saving |= e.level == LogLevel::Error && e.text.rfind("Error saving secure data: ", 0) == 0;
        trace |= e.level == LogLevel::Error && e.text.rfind("Stack trace: ", 0) == 0;
    }
    EXPECT_TRUE(saving);
    EXPECT_TRUE(trace);
    EXPECT_EQ(PlayerPrefs::GetString(KEY), RECORD);  // the earlier record stands
    m->SaveSecureData("Other", "\xff");
    // With no earlier record under the key, a failed save must not leave an empty entry behind
    // either.
    EXPECT_FALSE(PlayerPrefs::HasKey("Other"));
}

TEST_F(SecureDataManagerTest, ARecordThatDidNotReachTheFileIsNotReportedAsSaved) {
    // A file where the store's folder should be: the preferences live in memory only.
    dir.Write("blocked", "a file, not a folder");
    // No folder can be made under a plain file, so the store cannot be opened and a save cannot
    // reach the disk.
    PlayerPrefs::SetStorePath(dir / "blocked/prefs.sqlite");
    auto* m = OnDevice(RECORD_DEVICE_ID);
    m->CURRENT_VERSION = RECORD_VERSION;
    log.Clear();
    // Encrypting works here and writing the preferences does not. The return value and the log
    // must follow the write, because a record held in memory alone is gone after the next start.
    EXPECT_FALSE(m->SaveSecureData(KEY, PAYLOAD_CIPHER));
    EXPECT_FALSE(log.Contains("Successfully saved secure data for key: BoostingData"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error saving secure data: the preferences could not be saved"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Stack trace: SecureDataManager::SaveSecureData > PlayerPrefs::Save"));
    // And with a working store it is.
    Restart();
    // The restart has put the store path back to the normal file. The device id never reached that
    // file, so it is stored again before the instance is made.
    auto* again = OnDevice(RECORD_DEVICE_ID);
    EXPECT_TRUE(again->SaveSecureData(KEY, PAYLOAD_CIPHER));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Successfully saved secure data for key: BoostingData"));
}

TEST_F(SecureDataManagerTest, ValidateAllDataChecksTheBoostingRecord) {
    auto* m = OnDevice(RECORD_DEVICE_ID);
    log.Clear();
    // A missing record counts as valid, so a first start with nothing saved passes.
    EXPECT_TRUE(m->ValidateAllData());  // no record
    EXPECT_TRUE(log.Entries().empty());

    m->SaveSecureData(KEY, PAYLOAD_CIPHER);
    log.Clear();
    EXPECT_TRUE(m->ValidateAllData());
    EXPECT_TRUE(log.Entries().empty());

    // Validation goes through a fixed list of keys and not through the whole store, so garbage
    // under a different key does not change the result.
    PlayerPrefs::SetString("Other", "garbage");  // not on the list
    EXPECT_TRUE(m->ValidateAllData());

    PlayerPrefs::SetString(KEY, "garbage");
    log.Clear();
    EXPECT_FALSE(m->ValidateAllData());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Data validation failed for key: BoostingData"));
    EXPECT_EQ(PlayerPrefs::GetString(KEY), "garbage");  // left in place
}

TEST_F(SecureDataManagerTest, HasDeleteAndClear) {
    auto* m = SecureDataManager::Instance();
    EXPECT_FALSE(m->HasSecureData(KEY));
    PlayerPrefs::SetString(KEY, "anything");  // not examined
    EXPECT_TRUE(m->HasSecureData(KEY));
    PlayerPrefs::SetString("Keep", "1");
    // Both keys are put on disk first. That way the check after the restart shows that the
    // deletion itself was written to the file and not just made in memory.
    PlayerPrefs::Save();
    m->DeleteSecureData(KEY);
    // Deleting a key that does not exist must pass without harm.
    m->DeleteSecureData("Absent");
    EXPECT_FALSE(m->HasSecureData(KEY));
    const std::string id = m->DeviceId();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey(KEY));
    EXPECT_TRUE(PlayerPrefs::HasKey("Keep"));

    m = SecureDataManager::Instance();
    EXPECT_EQ(m->DeviceId(), id);
    // This empties the whole preference store and not just sealed records: "Keep" goes, and so
    // does the stored device id.
    m->ClearAllSecureData();
    EXPECT_FALSE(PlayerPrefs::HasKey("Keep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("DeviceID"));
    EXPECT_EQ(m->DeviceId(), id);  // the running instance keeps its id
    Restart();
    // Still gone after a restart, so clearing also saves the store.
    EXPECT_FALSE(PlayerPrefs::HasKey("Keep"));
}

long long LocalTicksNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff turns UTC seconds into local ones, the factor 10000000 turns seconds into steps of
    // 100 ns, and the constant moves the starting point back from 1970 by 62,135,596,800 seconds.
    return (static_cast<long long>(t) + local.tm_gmtoff) * 10000000LL + 621355968000000000LL;
}

TEST_F(SecureDataManagerTest, TheFirstStartMakesADeviceIdAndLaterStartsKeepIt) {
    const long long before = LocalTicksNow();
    auto* m = SecureDataManager::Instance();
    // The helper counts whole seconds. An id made at 5.7 s could be followed by a reading of 5, so
    // one second is added to keep the upper bound true; the lower bound is rounded down already.
    const long long after = LocalTicksNow() + 10000000LL;
    const std::string id = m->DeviceId();
    // An ASSERT, because the substr below throws if the id is shorter than this prefix.
    ASSERT_EQ(id.rfind(std::string(HASHED_MACHINE_ID) + "_", 0), 0u) << id;
    // The hash has 64 hex digits and the underscore is one more, so the tick count starts at index
    // 65.
    const long long ticks = std::stoll(id.substr(65));
    EXPECT_GE(ticks, before);
    EXPECT_LE(ticks, after);
    // '|' separates the parts of a record; an id containing it would make the record fall into too
    // many parts.
    EXPECT_EQ(id.find('|'), std::string::npos);
    EXPECT_EQ(PlayerPrefs::GetString("DeviceID"), id);
    EXPECT_TRUE(SecureDataManager::IsInitialized());

    Restart();
    EXPECT_EQ(SecureDataManager::Instance()->DeviceId(), id);
}

TEST_F(SecureDataManagerTest, AStoredIdThatWouldBreakRecordsIsMadeAnew) {
    // With this id a record would split into four parts instead of three and never load again. The
    // manager must replace it and store the new one.
    auto* m = OnDevice("broken|id");
    EXPECT_EQ(m->DeviceId().find('|'), std::string::npos);
    EXPECT_EQ(PlayerPrefs::GetString("DeviceID"), m->DeviceId());
}

TEST_F(SecureDataManagerTest, MissingStorageKeyAndSaltAreMadeOnceAndKeptPrivately) {
    // Leaves just the payload key in the settings, so set-up has to make both other secrets.
    WriteSettings("", "");
    auto* m = SecureDataManager::Instance();
    const std::string storageKey = m->ENCRYPTION_KEY;
    const std::string salt = m->SALT;
    EXPECT_EQ(storageKey.size(), 64u);
    EXPECT_EQ(storageKey.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(salt.size(), 20u);
    EXPECT_NE(storageKey, STORAGE_KEY);

    const auto stored = nlohmann::json::parse(dir.Read("config/settings.json"));
    EXPECT_EQ(stored.value("storageKey", ""), storageKey);
    EXPECT_EQ(stored.value("checksumSalt", ""), salt);
    EXPECT_EQ(stored.value("payloadKey", ""), PAYLOAD_KEY);  // other settings kept
    struct stat st {};
    ASSERT_EQ(stat((dir / "config/settings.json").c_str(), &st), 0);
    // The mask drops the file type bits; 0600 lets the owner alone read and write the file that
    // holds the secrets.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The log has not been cleared since the test began, so the lines written while the secrets
    // were made are searched too.
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.text.find(storageKey), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find(salt), std::string::npos) << e.text;
    }

    // A record sealed now still loads after a restart: the same secrets are read back.
    m->SaveSecureData(KEY, PAYLOAD_CIPHER);
    Restart();
    m = SecureDataManager::Instance();
    EXPECT_EQ(m->ENCRYPTION_KEY, storageKey);
    EXPECT_EQ(m->SALT, salt);
    EXPECT_EQ(m->LoadSecureData(KEY), PAYLOAD_JSON);
}

TEST_F(SecureDataManagerTest, TheEnvironmentCanHoldTheSecrets) {
    dir.Write("config/settings.json", "{}");
    // These must be set before the instance is created, since missing secrets are generated and
    // written to the settings at that point.
    ScopedEnv k("NOCTHAR_STORAGE_KEY", STORAGE_KEY.c_str());
    ScopedEnv s("NOCTHAR_CHECKSUM_SALT", SALT.c_str());
    ScopedEnv p("NOCTHAR_PAYLOAD_KEY", PAYLOAD_KEY.c_str());
    auto* m = OnDevice(RECORD_DEVICE_ID);
    PlayerPrefs::SetString(KEY, RECORD);
    EXPECT_EQ(m->LoadSecureData(KEY), PAYLOAD_JSON);
    EXPECT_EQ(dir.Read("config/settings.json"), "{}");  // nothing generated
}

// The singleton.

TEST_F(SecureDataManagerTest, InstanceIsCreatedOnFirstUseOnce) {
    EXPECT_FALSE(SecureDataManager::IsInitialized());
    auto* a = SecureDataManager::Instance();
    auto* b = SecureDataManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetGameObject()->Name(), "SecureDataManager");
    // Objects in the persistent scene are not removed when another scene loads, which keeps the
    // instance alive.
    EXPECT_EQ(a->GetGameObject()->GetScene(), &engine::SceneManager::PersistentScene());
    EXPECT_EQ(log.Count("Created new SecureDataManager instance"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SecureDataManager creation completed successfully"));
    EXPECT_EQ(a->CURRENT_VERSION, engine::Application::Version());
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<SecureDataManager>().size(), 1u);
}

TEST_F(SecureDataManagerTest, AComponentInTheSceneIsTheInstanceAndSurvivesSceneLoads) {
    // The builder runs on each load of the menu, so coming back to it makes a second manager.
    engine::SceneManager::Register(0, "Menu", [](engine::Scene&) {
        engine::GameObject::Create("Services")->AddComponent<SecureDataManager>();
    });
    engine::SceneManager::Register(1, "Game", [](engine::Scene&) {});
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    auto* inScene = engine::SceneManager::FindObjectOfType<SecureDataManager>();
    ASSERT_NE(inScene, nullptr);
    log.Clear();
    EXPECT_EQ(SecureDataManager::Instance(), inScene);
    EXPECT_FALSE(log.Contains("Created new SecureDataManager instance"));

    engine::SceneManager::LoadScene(1);
    // LoadScene only asks for the change; the next frame carries it out.
    Frame();
    EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "Game");
    EXPECT_EQ(SecureDataManager::Instance(), inScene);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<SecureDataManager>().size(), 1u);
    EXPECT_FALSE(log.Contains("Created new SecureDataManager instance"));

    // Back to the menu: its new copy is a duplicate and goes.
    engine::SceneManager::LoadScene(0);
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Duplicate SecureDataManager found, destroying this instance"));
    // The copy marked itself for destruction in the frame before. One more frame lets it disappear
    // before the managers are counted.
    Frame();
    EXPECT_EQ(SecureDataManager::Instance(), inScene);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<SecureDataManager>().size(), 1u);
}

// Asks for the instance from its creation hook, as a service user on the same object may.
struct EarlyUser : engine::Component {
    void OnCreate() override { seen = SecureDataManager::Instance(); }
    SecureDataManager* seen = nullptr;
};

TEST_F(SecureDataManagerTest, AnInstanceFoundBeforeItsCreationHookIsStillSetUp) {
    auto* go = engine::GameObject::Create("Services");
    // Creation hooks wait while the object is inactive. Both components can so be attached first,
    // and on activation the user's hook finds a manager whose own hook has not run.
    go->SetActive(false);
    auto* user = go->AddComponent<EarlyUser>();
    auto* manager = go->AddComponent<SecureDataManager>();
    go->SetActive(true);  // the user's creation hook runs first
    EXPECT_EQ(user->seen, manager);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Found existing SecureDataManager instance"));
    EXPECT_FALSE(log.Contains("Created new SecureDataManager instance"));
    // The manager's own hook runs after it was already found and set up. It has to recognise
    // itself as the instance, or it would destroy its own object as a duplicate.
    EXPECT_FALSE(log.Contains("Duplicate SecureDataManager found, destroying this instance"));
    EXPECT_TRUE(SecureDataManager::IsInitialized());
    EXPECT_EQ(manager->DeviceId(), PlayerPrefs::GetString("DeviceID"));
    EXPECT_EQ(manager->CURRENT_VERSION, engine::Application::Version());
    EXPECT_EQ(go->GetScene(), &engine::SceneManager::PersistentScene());
    Frame();
    EXPECT_FALSE(go->IsDestroyRequested());
}

TEST_F(SecureDataManagerTest, ADuplicateDestroysItsOwnObject) {
    auto* first = SecureDataManager::Instance();
    auto* other = engine::GameObject::Create("Another");
    // The object is active, so the creation hook runs within AddComponent and the warning is there
    // at once.
    auto* duplicate = other->AddComponent<SecureDataManager>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Duplicate SecureDataManager found, destroying this instance"));
    EXPECT_TRUE(other->IsDestroyRequested());
    EXPECT_NE(duplicate, first);
    Frame();
    EXPECT_EQ(SecureDataManager::Instance(), first);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<SecureDataManager>().size(), 1u);
}

TEST_F(SecureDataManagerTest, InstanceNeverHandsOutADestroyedObject) {
    auto* first = SecureDataManager::Instance();
    const std::string id = first->DeviceId();
    // Destroy only marks the object. Instance() must therefore look at the mark as well as at the
    // pointer, or it would return an object that vanishes at the end of the frame.
    engine::Destroy(first->GetGameObject());
    // Still in memory until the end of the frame, but already on its way out.
    auto* second = SecureDataManager::Instance();
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->IsDestroyRequested());
    Frame();  // the first one is gone now
    EXPECT_EQ(SecureDataManager::Instance(), second);
    // The replacement reads the id from the preferences, so records sealed earlier stay readable.
    EXPECT_EQ(second->DeviceId(), id);
    EXPECT_TRUE(SecureDataManager::IsInitialized());

    engine::Destroy(second->GetGameObject());
    Frame();
    EXPECT_FALSE(SecureDataManager::IsInitialized());
    auto* third = SecureDataManager::Instance();
    // The earlier objects are freed by now and their addresses may be used again, so comparing
    // pointers would prove nothing here.
    EXPECT_NE(third, nullptr);
    EXPECT_FALSE(third->IsDestroyRequested());
    EXPECT_EQ(third->DeviceId(), id);
}

TEST_F(SecureDataManagerTest, EnsureInitializedCreatesTheInstanceOnce) {
    EXPECT_FALSE(SecureDataManager::IsInitialized());
    SecureDataManager::EnsureInitialized();
    EXPECT_TRUE(SecureDataManager::IsInitialized());
    EXPECT_TRUE(log.Contains("SecureDataManager not fully initialized, forcing initialization"));
    EXPECT_TRUE(log.Contains("SecureDataManager initialization triggered"));
    EXPECT_EQ(log.Count("Created new SecureDataManager instance"), 1);
    log.Clear();
    SecureDataManager::EnsureInitialized();
    // When the instance is ready the call does nothing, so calling it repeatedly costs no log
    // lines.
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
