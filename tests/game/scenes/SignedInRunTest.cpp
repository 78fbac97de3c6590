// A whole run of the executable by a signed-in player against the local backend: the
// menu's sign-in (the keypair file through the wallet) leaves the token in the
// preferences, the executable plays one run from the same preferences, and the backend's
// decrypted report log then holds that run's play-game, every health check its clock
// gave and its save-score with the statistics the executable printed, all under the
// play-game's session. No token and no signature is in any output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "engine/input/ScriptedInput.hpp"
#include "game/foundations/ui/MenuButton.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/online/ApiFixture.hpp"
#include "game/run/LevelManager.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/scenes/MenuScene.hpp"

using namespace Nocthar;
using engine::PlayerPrefs;

namespace {
std::string KeypairJson(const std::string& secretKey) {
    std::string s = "[";
    for (size_t i = 0; i < secretKey.size(); ++i)
        s += (i ? "," : "") + std::to_string(static_cast<unsigned char>(secretKey[i]));
    return s + "]";
}

std::string Line(const std::string& block, const std::string& key) {
    std::smatch m;
    return std::regex_search(block, m, std::regex("\n" + key + ": ([^\n]*)")) ? m[1].str() : std::string();
}

int Number(const std::string& text) { return std::atoi(text.c_str()); }
}  // namespace

class SignedInRunTest : public online_test::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        dir.Write("id.json", KeypairJson(wallet.secretKey));
        engine::SceneManager::Register(MenuScene::BUILD_INDEX, MenuScene::NAME, &MenuScene::Build);
        engine::SceneManager::Register(GameScene::BUILD_INDEX, GameScene::NAME, &GameScene::Build);
        devbackend::PlayerRecord record;
        record.WalletAddress = address;
        record.HP = 10;
        record.TotalEnergy = 60;
        record.RemainEnergy = 45;
        backend->SetPlayer(record);
    }

    // The menu's own "Sign In": the keypair file, the signature, the refresh.
    void SignInFromTheMenu() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(MenuScene::BUILD_INDEX));
        MainMenu* menu = nullptr;
        ASSERT_TRUE(testing_support::PumpUntil([&] {
            menu = engine::SceneManager::FindObjectOfType<MainMenu>();
            return menu && menu->StartUpDone();
        }));
        Frame();
        menu->menuButton->ChangeSelection(MainMenu::SIGN_IN);
        engine::ScriptedInput::TapKey(engine::KeyCode::Return);
        engine::Application::RunFrame(1.0 / 64.0);
        ASSERT_TRUE(testing_support::PumpUntil([&] { return PlayerPrefs::GetString(API::WALLET_KEY) == address; }));
        Settle();
        ASSERT_FALSE(PlayerPrefs::GetString(API::TOKEN_KEY).empty());
        PlayerPrefs::Save();
    }

    // The executable on this test's preferences and the backend's settings; the exit
    // code, with stdout and stderr kept apart in files of the test's folder.
    int RunNocthar(const std::string& args) {
        const std::string env = "XDG_DATA_HOME=" + dir / "data" + " XDG_CONFIG_HOME=" + dir / "config" +
                                " NOCTHAR_PREFS_PATH=" + dir / "prefs.sqlite" +
                                " NOCTHAR_BACKEND_BASE_URL=" + backend->BaseUrl() +
                                " NOCTHAR_PAYLOAD_KEY=" + online_test::PAYLOAD_KEY +
                                " NOCTHAR_STORAGE_KEY=" + online_test::STORAGE_KEY +
                                " NOCTHAR_CHECKSUM_SALT=" + online_test::SALT +
                                " NOCTHAR_SIGN_IN_DOMAIN=" + online_test::DOMAIN +
                                " NOCTHAR_REQUEST_TIMEOUT_SECONDS=" + std::to_string(online_test::SETTINGS_TIMEOUT);
        const std::string cmd = env + " " + std::string(NOCTHAR_TEST_BINARY_DIR) + "/nocthar " + args + " >" +
                                dir / "out.txt" + " 2>" + dir / "err.txt";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testing_support::ScopedEnv keypairPath{"NOCTHAR_WALLET_KEYPAIR_PATH", (dir / "id.json").c_str()};
};

TEST_F(SignedInRunTest, TheBackendHoldsThePlayGameEveryHealthCheckAndTheSaveScoreOfTheRun) {
    SignInFromTheMenu();
    ASSERT_FALSE(HasFatalFailure());
    // This process lets go of the preferences file before the executable opens it.
    engine::Application::Reset();
    ASSERT_TRUE(ReportLog().empty()) << "the sign-in sends no report";

    ASSERT_EQ(RunNocthar("--headless --scene game --mode Normal --seed 9 --autoplay"), 0) << dir.Read("err.txt");
    const std::string out = dir.Read("out.txt");
    ASSERT_NE(out.find("== Run statistics ==\n"), std::string::npos) << out;
    const int seconds = Number(Line(out, "Time"));
    ASSERT_GT(seconds, 0) << out;
    // The printed time is rounded: a run that ends within half a second of a health
    // check's second may or may not have reached that check.
    const int period = static_cast<int>(LevelManager::HEALTH_CHECK_PERIOD);
    const int mostChecks = seconds / period;
    const int leastChecks = seconds % period == 0 ? mostChecks - 1 : mostChecks;
    ASSERT_GT(leastChecks, 0) << "the run is long enough for a health check";

    // The backend may still be writing the last report when the executable is gone: the
    // run's save-score is the last one it sends.
    const auto sentScore = [&] {
        const auto r = backend->Reports();
        return r.size() >= static_cast<size_t>(leastChecks + 2) &&
               nlohmann::json::parse(r.back())["endpoint"] == "/save-score";
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!sentScore() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto reports = ReportLog();
    ASSERT_GE(reports.size(), static_cast<size_t>(leastChecks + 2)) << dir.Read("reports.log");
    ASSERT_LE(reports.size(), static_cast<size_t>(mostChecks + 2)) << dir.Read("reports.log");
    const int expectedChecks = static_cast<int>(reports.size()) - 2;
    const auto& play = reports.front();
    ASSERT_EQ(play["endpoint"], "/play-game");
    const std::string session = play["sessionId"];
    EXPECT_FALSE(session.empty());
    EXPECT_EQ(play["report"]["walletAddress"], address);
    EXPECT_EQ(play["report"]["characterName"], Line(out, "Character"));
    const auto player = backend->Player(address);
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->RemainEnergy, 45 - play["report"]["energyConsumption"].get<int>()) << "the run spent its energy";

    for (int i = 1; i <= expectedChecks; ++i) {
        const auto& check = reports[i];
        SCOPED_TRACE("health check " + std::to_string(i));
        EXPECT_EQ(check["endpoint"], "/health-check");
        EXPECT_EQ(check["sessionId"], session);
        EXPECT_EQ(check["knownSession"], true);
        EXPECT_EQ(check["report"]["result"], "HealthCheck");
        EXPECT_EQ(check["report"]["playTime"], i * static_cast<int>(LevelManager::HEALTH_CHECK_PERIOD));
        EXPECT_EQ(check["report"]["mode"], "Normal");
        EXPECT_EQ(check["report"]["walletAddress"], address);
    }

    const auto& score = reports.back();
    ASSERT_EQ(score["endpoint"], "/save-score");
    EXPECT_EQ(score["sessionId"], session);
    EXPECT_EQ(score["knownSession"], true);
    const auto& r = score["report"];
    EXPECT_EQ(r["walletAddress"], address);
    EXPECT_EQ(r["mode"], Line(out, "Mode"));
    EXPECT_EQ(r["characterName"], Line(out, "Character"));
    EXPECT_EQ(r["result"], Line(out, "Result"));
    EXPECT_TRUE(r["result"] == "Victory" || r["result"] == "Defeated") << r["result"];
    EXPECT_EQ(r["playTime"], seconds);
    EXPECT_EQ(r["level"], Number(Line(out, "Level")));
    EXPECT_EQ(r["monstersKilled"], Number(Line(out, "Monsters killed")));
    EXPECT_EQ(r["damageDealt"], Number(Line(out, "Damage dealt")));
    EXPECT_EQ(r["damageTaken"], Number(Line(out, "Damage taken")));
    EXPECT_EQ(r["point"], Number(Line(out, "Score")));
    std::string abilities;
    for (const auto& a : r["abilities"]) abilities += " " + a.get<std::string>();
    std::smatch printed;
    ASSERT_TRUE(std::regex_search(out, printed, std::regex("\nAbilities:([^\n]*)")));
    EXPECT_EQ(abilities, printed[1].str());

    // The run's session is the one the preferences keep.
    Restart(online_test::SETTINGS_TIMEOUT);
    EXPECT_EQ(PlayerPrefs::GetString(API::SESSION_KEY), session);

    // Neither the executable's output nor the report log holds a secret.
    const std::string all = out + dir.Read("err.txt") + dir.Read("reports.log");
    for (const std::string& token : backend->IssuedTokens()) EXPECT_EQ(all.find(token), std::string::npos);
    EXPECT_EQ(all.find(signature), std::string::npos);
    EXPECT_EQ(all.find("Bearer"), std::string::npos);
}
