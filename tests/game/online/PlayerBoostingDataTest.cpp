// The energy helpers act on the preference "EnergyRemain" only, without bounds.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/JsonRecord.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "game/online/PlayerBoostingData.hpp"
#include "support/EngineTest.hpp"
#include "support/TempDir.hpp"

using engine::PlayerPrefs;
using Nocthar::PlayerBoostingData;

namespace {

// Each test gets its own preferences file in a fresh temporary folder, so "EnergyRemain" starts
// out absent and reads as 0.
class PlayerBoostingDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::SetStorePath(dir / "prefs.sqlite");
    }
    testing_support::TempDir dir;
};

TEST_F(PlayerBoostingDataTest, EnergyIsThePreferenceNotTheRecord) {
    PlayerBoostingData record;
    record.RemainEnergy = 50;
    EXPECT_EQ(record.GetRemainEnergy(), 0);
    PlayerPrefs::SetInt("EnergyRemain", 3);
    EXPECT_EQ(record.GetRemainEnergy(), 3);
    // 3 less 5 gives -2: the amount is taken off without a check that enough energy is left, and
    // the field set to 50 plays no part.
    record.PlayGame(5);
    EXPECT_EQ(record.GetRemainEnergy(), -2);
    EXPECT_EQ(record.RemainEnergy, 50);
    // Spent energy is saved at once.
    engine::Application::Reset();
    // The same path is set again after the reset, so the value read next comes from the file.
    PlayerPrefs::SetStorePath(dir / "prefs.sqlite");
    EXPECT_EQ(PlayerPrefs::GetInt("EnergyRemain"), -2);
    // One above the lowest int, less 5, would leave the range; the result must stop at INT_MIN
    // instead of wrapping round.
    PlayerPrefs::SetInt("EnergyRemain", INT_MIN + 1);
    record.PlayGame(5);
    EXPECT_EQ(record.GetRemainEnergy(), INT_MIN);
}

TEST_F(PlayerBoostingDataTest, TheRecordReadsAndWritesItsFieldNames) {
    const auto read = engine::JsonRecord::FromJson<PlayerBoostingData>(
        R"({"Luck":0.5,"WalletAddress":"W1","HP":12.5,"Armor":3,"Speed":1.25,"TotalEnergy":100,"RemainEnergy":40,"x":1})");
    // The keys were read in another order and with an extra "x"; writing uses a fixed order and
    // drops the unknown key.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(engine::JsonRecord::ToJson(*read),
              R"({"WalletAddress":"W1","HP":12.5,"Armor":3,"Speed":1.25,"Luck":0.5,"TotalEnergy":100,"RemainEnergy":40})");
    EXPECT_FALSE(engine::JsonRecord::FromJson<PlayerBoostingData>("").has_value());
}

}  // namespace
