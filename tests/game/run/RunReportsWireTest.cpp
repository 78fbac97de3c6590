// A run's reports as the panels send them, through the backend client to the local
// backend, which decrypts and records them: the signed-in wallet, the play-game
// reply's session in every later report, and the fields as built.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/JsonRecord.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/online/ApiFixture.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/PauseMenu.hpp"
#include "game/run/RunReports.hpp"
#include "game/scenes/RunScreens.hpp"

using namespace Nocthar;

class RunReportsWireTest : public online_test::ApiFixture {};

// Each report is sent and settled before the next one is built, so the log fills in a fixed order
// and the block at the end can compare it entry by entry.
TEST_F(RunReportsWireTest, PlayHealthCheckResultAndQuitReachTheBackendUnderTheRunsSession) {
    SignIn();
    CrossSceneData::SetPlayMode("Cursed");
    // Read after SignIn, because the wallet in this data has to be the signed-in address; it then
    // goes into the play-game report.
    const std::optional<PlayerBoostingData> boosting = RunReports::ReadBoostingData();
    ASSERT_TRUE(boosting);
    EXPECT_EQ(boosting->WalletAddress, address);

    PlayGameData play;
    play.walletAddress = RunReports::WalletAddress(boosting);
    play.energyConsumption = 5;
    play.characterName = "Wanderer";
    play.HP = 150;
    RunReports::SendPlayGame(play);
    Settle();
    // The session can be read only once the play-game exchange has settled. The health check takes
    // it by hand, while the two panels below are not given it and must find it themselves.
    const std::string session = engine::PlayerPrefs::GetString(API::SESSION_KEY);
    ASSERT_FALSE(session.empty());

    GameOverData check;
    check.walletAddress = play.walletAddress;
    check.result = "HealthCheck";
    check.playTime = 20;
    check.sessionId = session;
    check.endTime = RunReports::UtcMilliseconds(std::chrono::system_clock::now());
    RunReports::SendHealthCheck(check);
    Settle();

    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameOverDialog* result = RunScreens::BuildGameOverDialog(canvas->GetTransform());
    // Opening the dialog is enough to send its report; no separate send call follows.
    result->Open(false, nullptr, 33.5f, false, nullptr);
    Settle();
    PauseMenu* pause = RunScreens::BuildPauseMenu(canvas->GetTransform());
    pause->PlayPause();
    // The index is set directly in place of key presses, and OnSelected acts on it; the fourth
    // report must then carry the result Quit.
    pause->menuButton->currentIndex = 2;
    pause->OnSelected();
    Settle();

    const auto reports = ReportLog();
    // Fatal on a wrong count, since the loop uses the report's index to read the four entries of
    // endpoints.
    ASSERT_EQ(reports.size(), 4u);
    const char* endpoints[] = {"/play-game", "/health-check", "/save-score", "/save-score"};
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i]["endpoint"], endpoints[i]);
        EXPECT_EQ(reports[i]["sessionId"], session) << i;
    }
    // Both sides are compared as parsed JSON, so key order and spacing do not matter, but a
    // missing, extra or changed field does.
    EXPECT_EQ(reports[0]["report"], nlohmann::json::parse(engine::JsonRecord::ToJson(play)));
    EXPECT_EQ(reports[1]["report"], nlohmann::json::parse(engine::JsonRecord::ToJson(check)));
    EXPECT_EQ(reports[2]["report"], nlohmann::json::parse(engine::JsonRecord::ToJson(result->Report())));
    EXPECT_EQ(reports[2]["report"]["result"], "Defeated");
    EXPECT_EQ(reports[2]["report"]["playTime"], 34);  // 33.5 to the even 34
    EXPECT_EQ(reports[2]["report"]["mode"], "Cursed");
    EXPECT_EQ(reports[2]["report"]["walletAddress"], address);
    EXPECT_EQ(reports[2]["report"]["sessionId"], session);
    EXPECT_EQ(reports[3]["report"]["result"], "Quit");
    EXPECT_EQ(reports[3]["report"]["point"], 0);
    EXPECT_EQ(reports[3]["report"]["walletAddress"], address);
}
