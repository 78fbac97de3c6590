// The run reports' records on the wire, their time stamps, the boosting record they
// take the wallet from, and the energy check of a retry.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "game/run/RunReports.hpp"
#include "game/run/RunFixture.hpp"

using namespace Nocthar;
using std::chrono::system_clock;

namespace {
// 2025-03-07T14:05:09 UTC plus a fraction in nanoseconds.
system_clock::time_point At(int64_t nanos) {
    // The clock's tick differs between standard libraries, so the sum is cast to it. The
    // seven-digit stamps below need a tick of 100 ns or finer.
    return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(
        std::chrono::seconds(1741356309) + std::chrono::nanoseconds(nanos)));
}
}  // namespace

// The text is compared whole, which fixes the order of the keys as well as their values. 3.5 and
// 1.25 are exact in binary, so no rounding digits can appear, and an unset float is written as 0
// without a decimal point.
TEST(RunRecordsTest, PlayGameDataKeysInOrderWithEveryField) {
    PlayGameData d;
    d.walletAddress = "W1";
    d.energyConsumption = 5;
    d.characterName = "Knight";
    d.HP = 150;
    d.armor = 5;
    d.movespeed = 3.5f;
    d.luck = 1.25f;
    EXPECT_EQ(engine::JsonRecord::ToJson(d),
              R"({"walletAddress":"W1","energyConsumption":5,"characterName":"Knight","HP":150,"armor":5,)"
              R"("movespeed":3.5,"luck":1.25})");
    EXPECT_EQ(engine::JsonRecord::ToJson(PlayGameData{}),
              R"({"walletAddress":"","energyConsumption":0,"characterName":"","HP":0,"armor":0,"movespeed":0,"luck":0})");
}

TEST(RunRecordsTest, GameOverDataKeysInOrderUnsetListIsEmptyArray) {
    GameOverData d;
    EXPECT_EQ(engine::JsonRecord::ToJson(d),
              R"({"walletAddress":"","playTime":0,"monstersKilled":0,"damageDealt":0,"damageTaken":0,"point":0,)"
              R"("mode":"","result":"","characterName":"","level":0,"abilities":[],"endTime":"","sessionId":""})");
    // The quote in the wallet must come out escaped, and the negative damage below must keep its
    // sign.
    d.walletAddress = "W\"1";
    d.playTime = 600;
    d.monstersKilled = 1234;
    d.damageDealt = 50002;
    d.damageTaken = -7;
    d.point = 5220;
    d.mode = "Normal";
    d.result = "Victory";
    d.characterName = "Knight";
    d.level = 17;
    d.abilities = {"Sword-3", "Bow-1"};
    d.endTime = "2025-03-07T14:05:09.0421337Z";
    d.sessionId = "s-9";
    EXPECT_EQ(engine::JsonRecord::ToJson(d),
              R"({"walletAddress":"W\"1","playTime":600,"monstersKilled":1234,"damageDealt":50002,"damageTaken":-7,)"
              R"("point":5220,"mode":"Normal","result":"Victory","characterName":"Knight","level":17,)"
              R"("abilities":["Sword-3","Bow-1"],"endTime":"2025-03-07T14:05:09.0421337Z","sessionId":"s-9"})");
}

// One form keeps three digits of the second, the other seven, in steps of 100 ns: 42133700 ns is
// 0.0421337 s and gives .042 and .0421337. The last case adds 50.999999999 s to second 9 and must
// stay within second 59.
TEST(RunRecordsTest, TimeStampsInBothForms) {
    struct Case {
        int64_t nanos;
        const char* millis;
        const char* roundTrip;
    };
    const Case cases[] = {
        {42133700, "2025-03-07T14:05:09.042Z", "2025-03-07T14:05:09.0421337Z"},
        {0, "2025-03-07T14:05:09.000Z", "2025-03-07T14:05:09.0000000Z"},
        {999999999, "2025-03-07T14:05:09.999Z", "2025-03-07T14:05:09.9999999Z"},
        // Truncated, never rounded up into the next second.
        {50999999999, "2025-03-07T14:05:59.999Z", "2025-03-07T14:05:59.9999999Z"},
    };
    // The health check writes its stamp over the last one: whatever was there goes.
    std::string over = "a leftover longer than any stamp, from an earlier report";
    for (const Case& c : cases) {
        EXPECT_EQ(RunReports::UtcMilliseconds(At(c.nanos)), c.millis);
        EXPECT_EQ(RunReports::UtcRoundTrip(At(c.nanos)), c.roundTrip);
        RunReports::UtcMilliseconds(At(c.nanos), over);
        EXPECT_EQ(over, c.millis);
    }
}

class RunReportsTest : public run_test::RunFixture {};
using run_test::Decrypt;
using run_test::StoreBoosting;

TEST_F(RunReportsTest, ReportsAreTheJsonEncryptedUnderThePayloadKey) {
    GameOverData d;
    d.result = "HealthCheck";
    d.playTime = 40;
    // Compared after decryption, so the test depends on the record's JSON and the key but not on
    // the bytes of the cipher text.
    EXPECT_EQ(Decrypt(RunReports::Encrypt(d)), engine::JsonRecord::ToJson(d));
    PlayGameData p;
    p.characterName = "Knight";
    EXPECT_EQ(Decrypt(RunReports::Encrypt(p)), engine::JsonRecord::ToJson(p));
}

TEST_F(RunReportsTest, WithoutPayloadKeyNothingIsEncrypted) {
    // Replaces the settings with an empty object, so the payload key is absent. Encrypt then gives
    // an empty string and a log line in place of a report.
    dir.Write("defaults.json", "{}");
    engine::Config::SetDefaultsPath(dir / "defaults.json");
    EXPECT_EQ(RunReports::Encrypt(GameOverData{}), "");
    EXPECT_TRUE(log.Contains("Run report not sent: the payload key is not set"));
}

// Goes through three ways to have no record: nothing stored, a stored text the secure store
// refuses, and one that decrypts but cannot be parsed. Each gives an empty result, and
// WalletAddress turns an empty result into an empty wallet.
TEST_F(RunReportsTest, BoostingRecordGivesTheWalletAndItsAbsenceGivesNone) {
    EXPECT_FALSE(RunReports::ReadBoostingData());
    EXPECT_EQ(RunReports::WalletAddress(RunReports::ReadBoostingData()), "");
    StoreBoosting("Wallet42", 10);
    EXPECT_EQ(RunReports::WalletAddress(RunReports::ReadBoostingData()), "Wallet42");
    // An edited record is refused by the store: no wallet, and no failure.
    engine::PlayerPrefs::SetString(API::BOOSTING_KEY, "garbage|garbage");
    EXPECT_FALSE(RunReports::ReadBoostingData());
    // A record that decrypts to something that is not a JSON object.
    SecureDataManager::Instance()->SaveSecureData(
        API::BOOSTING_KEY, CryptoUtils::EncryptToBase64("not json", online_test::PAYLOAD_KEY));
    // This text was saved through the store and encrypted under the right key, so it gets past
    // both and fails only when it is read as JSON.
    EXPECT_FALSE(RunReports::ReadBoostingData());
}

TEST_F(RunReportsTest, RetrySpendsEnergyOnlyWhenEnoughRemains) {
    engine::SceneManager::ClearRegistry();
    int loads[2] = {0, 0};
    engine::SceneManager::Register(0, "menu", [&](engine::Scene&) { ++loads[0]; });
    engine::SceneManager::Register(1, "game", [&](engine::Scene&) { ++loads[1]; });
    struct Case {
        bool record;
        int remain, cost;
        bool reload;
        int left;
    };
    // A reload needs a boosting record, some energy left and at least the cost. So 0 energy goes
    // to the menu even when the cost is 0, while 1 energy at cost 0 reloads and stays 1. Without a
    // record, 9 energy does not help and is kept.
    const Case cases[] = {
        {true, 5, 5, true, 0},  {true, 4, 5, false, 4}, {true, 0, 0, false, 0},
        {true, 1, 0, true, 1},  {false, 9, 1, false, 9},
    };
    for (const Case& c : cases) {
        engine::PlayerPrefs::DeleteAll();
        if (c.record) StoreBoosting("W", c.remain);
        // StoreBoosting also writes this key, but the case without a record needs its energy set
        // here.
        engine::PlayerPrefs::SetInt(API::ENERGY_KEY, c.remain);
        // Makes the game the active scene, the one a retry reloads. The builder counts this load
        // too, so the counters are cleared afterwards.
        engine::SceneManager::LoadSceneNow(1);
        engine::Time::SetTimeScale(0);
        loads[0] = loads[1] = 0;
        EXPECT_EQ(RunReports::RetryOrMenu(c.cost), c.reload) << c.remain << " " << c.cost;
        // RetryOrMenu only asks for the load and returns whether it is a retry. The scene changes
        // during this frame, so the counters are read after it.
        Frame();
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_EQ(loads[1], c.reload ? 1 : 0);
        EXPECT_EQ(loads[0], c.reload ? 0 : 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(API::ENERGY_KEY), c.left);
    }
    // The builders hold references to the local loads array, so they must not stay registered
    // after the test returns.
    engine::SceneManager::ClearRegistry();
}
