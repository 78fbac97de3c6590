// The backend client over real HTTP and HTTPS against the local backend: the sign-in
// refresh and each way it fails, the three run reports with every row of the status
// handling, the exact bytes on the wire, session ids, guests, and the frame loop going
// on while the backend does not answer.
#include <algorithm>
#include <chrono>
#include <functional>
#include <set>

#include "engine/core/Scheduler.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/JsonRecord.hpp"
#include "engine/net/NetModule.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/online/ApiFixture.hpp"
#include "game/online/PlayerBoostingData.hpp"
#include "game/online/SecureDataManager.hpp"
#include "game/online/WalletDisplay.hpp"

using engine::LogLevel;
using engine::PlayerPrefs;
using Nocthar::API;
using namespace online_test;

namespace {

// Both texts are compared whole with what the game showed, line break included, so a change of
// wording in the client has to be repeated here.
const std::string SESSION_EXPIRED = "Session Expired!\nPlease login again";
const std::string NETWORK_ERROR = "Network error!\nPlease try again later";

// rfind with position 0 tests the start of the text and does not search further in. The level has
// to match too. An empty prefix fits any entry of that level, which the status test uses to ask
// whether there was an error at all.
bool HasPrefix(const engine::LogCapture& log, LogLevel level, const std::string& prefix) {
    return std::any_of(log.Entries().begin(), log.Entries().end(),
                       [&](const engine::LogEntry& e) { return e.level == level && e.text.rfind(prefix, 0) == 0; });
}

// Starts from the default faults and lets the setter change the fields a test cares about. The
// parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
devbackend::Faults Fault(void (*set)(devbackend::Faults&)) {
    devbackend::Faults f;
    set(f);
    return f;
}

std::string BackendRecord(const std::string& wallet, int remain) {
    return "{\"WalletAddress\":\"" + wallet + "\",\"HP\":10.0,\"Armor\":2,\"Speed\":0.5,\"Luck\":0.25," +
           "\"TotalEnergy\":100,\"RemainEnergy\":" + std::to_string(remain) + "}";
}

// Both transports.
class ApiWireTest : public ApiFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter picks the transport for the whole fixture, so each ApiWireTest runs once over
    // http (false) and once over https (true).
    bool UseTls() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Transport, ApiWireTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Https" : "Http"; });

// Follows one good sign-in from the request through the stored values to the log. The names are
// compared as a complete set, so an additional header fails the test even if it is harmless.
TEST_P(ApiWireTest, TheRefreshSendsTheSignedWalletAndStoresWhatComesBack) {
    ConnectWallet(signature);
    Refresh();

    const auto requests = backend->Requests();
    // An assertion that stops the test, since the lines below index into the list. The same
    // pattern guards the other lists in these tests.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/player-boosting-data");
    EXPECT_EQ(requests[0].Header("content-type"), "application/json");
    // The access token is what this call fetches, so there is none to send yet. The proof of
    // identity is the signature in the body.
    EXPECT_EQ(requests[0].headers.count("authorization"), 0u);
    // Nothing else rides along.
    std::set<std::string> names;
    for (const auto& [name, value] : requests[0].headers) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"accept", "content-length", "content-type", "host"}));
    // Compared as text, which fixes the key order and the absence of spaces as well as the values.
    EXPECT_EQ(requests[0].body, "{\"walletAddress\":\"" + address + "\",\"signature\":\"" + signature + "\"}");

    ASSERT_EQ(backend->IssuedTokens().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("JWTToken"), backend->IssuedTokens()[0]);
    EXPECT_EQ(PlayerPrefs::GetString("Version"), BACKEND_VERSION);
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), address);
    EXPECT_EQ(PlayerPrefs::GetInt("EnergyRemain"), 100);
    // What is stored must be the backend's record unchanged, byte for byte, after the client has
    // opened it and sealed it again for this device.
    EXPECT_EQ(Nocthar::SecureDataManager::Instance()->LoadSecureData("BoostingData"), BackendRecord(address, 100));

    EXPECT_TRUE(log.Contains(LogLevel::Info, "Getting boosting data for wallet: " + address));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Sending request to: " + backend->BaseUrl() + "/player-boosting-data"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saved encrypted data to SecureDataManager"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Decrypted JSON data: " + BackendRecord(address, 100)));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Successfully saved boosting data for " + address));
}

// Plays one run from start to finish and looks at it from both ends: the requests as they arrived,
// and the backend's log of what it decrypted from them.
TEST_P(ApiWireTest, ARunsReportsCarryItsSessionIdAndReachTheBackendDecrypted) {
    SignIn();
    const std::string token = PlayerPrefs::GetString("JWTToken");
    PlayerPrefs::SetString("SessionId", "s-from-an-earlier-run");

    // The ciphertext is kept in a variable because the request body and the log line are compared
    // with it further down.
    const std::string play = Encrypt(PlayGameReport(5));
    API::PlayGame(play);
    // Read before Settle, so no answer has been handled yet. The old id must go when the call is
    // made, otherwise a failed answer would leave it in place for the new run's reports.
    EXPECT_FALSE(PlayerPrefs::HasKey("SessionId"));  // dropped as the run starts
    Settle();
    EXPECT_EQ(PlayerPrefs::GetString("SessionId"), "s-1");
    // The report spends 5 energy, and the backend takes it off the starting 100.
    EXPECT_EQ(backend->Player(address)->RemainEnergy, 95);

    std::vector<std::string> sent;
    // Waiting after each report keeps the order of arrival fixed, so that sent holds play times
    // 20, 40 and 55 in the same order as the backend's log.
    for (int playTime : {20, 40}) {
        sent.push_back(GameOverReport("HealthCheck", playTime));
        API::HealthCheck(Encrypt(sent.back()));
        Settle();
    }
    sent.push_back(GameOverReport("Victory", 55));
    API::GameOver(Encrypt(sent.back()));
    Settle();

    // The bytes of each run request.
    const auto requests = backend->Requests();
    // One sign-in and four run requests. The sign-in is request 0, so the loop starts at 1 and
    // request i belongs to paths[i - 1].
    ASSERT_EQ(requests.size(), 5u);
    const char* paths[] = {"/api/play-game", "/api/health-check", "/api/health-check", "/api/save-score"};
    for (size_t i = 1; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].path, paths[i - 1]);
        EXPECT_EQ(requests[i].Header("content-type"), "application/json");
        EXPECT_EQ(requests[i].Header("authorization"), "Bearer " + token);
    }
    EXPECT_EQ(requests[1].body, "{\"encryptedData\":\"" + play + "\"}");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Play game request: {\"encryptedData\":\"" + play + "\"}"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Sending play game request to: " + backend->BaseUrl() + "/play-game"));
    EXPECT_TRUE(HasPrefix(log, LogLevel::Info, "Play game success: {"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Sending health check request to: " + backend->BaseUrl() + "/health-check"));
    EXPECT_TRUE(HasPrefix(log, LogLevel::Info, "Health check success: "));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Sending game over request to: " + backend->BaseUrl() + "/save-score"));
    EXPECT_TRUE(HasPrefix(log, LogLevel::Info, "Game over success: "));

    // The backend's report log: every report of the run, decrypted, under session s-1.
    const auto reports = ReportLog();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0]["endpoint"], "/play-game");
    EXPECT_EQ(reports[0]["sessionId"], "s-1");
    EXPECT_EQ(reports[0]["report"].dump(), nlohmann::json::parse(PlayGameReport(5)).dump());
    // The report log has no entry for the sign-in, so entry 0 is the play-game report and entry i
    // matches sent[i - 1]. Entries 1 and 2 are health checks, entry 3 is the score.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(reports[i]["endpoint"], i < 3 ? "/health-check" : "/save-score");
        EXPECT_EQ(reports[i]["sessionId"], "s-1");
        EXPECT_EQ(reports[i]["knownSession"], true);
        EXPECT_EQ(reports[i]["report"], nlohmann::json::parse(sent[i - 1]));
    }
    EXPECT_EQ(reports[3]["report"]["playTime"], 55);
    EXPECT_EQ(reports[3]["report"]["point"], 789);
}

// A run whose start got no usable answer must not be booked under the run before it. The first run
// really gets s-1, so there is an old id that could leak into the second.
TEST_P(ApiWireTest, ARefusedPlayGameLeavesTheNextRunWithoutTheOldSession) {
    SignIn();
    API::PlayGame(Encrypt(PlayGameReport()));
    Settle();
    ASSERT_EQ(PlayerPrefs::GetString("SessionId"), "s-1");

    // The next run's play-game answer cannot be read: its reports carry no session.
    backend->SetFaults(Fault([](devbackend::Faults& f) { f.path = "/play-game"; f.garbageBody = true; }));
    API::PlayGame(Encrypt(PlayGameReport()));
    Settle();
    // The id was dropped when the run started and the unreadable answer supplied no new one, so
    // the key is absent rather than empty.
    EXPECT_FALSE(PlayerPrefs::HasKey("SessionId"));
    EXPECT_TRUE(HasPrefix(log, LogLevel::Error, "Error processing play game response: "));
    backend->ClearFaults();
    API::HealthCheck(Encrypt(GameOverReport("HealthCheck", 20)));
    Settle();
    const auto reports = ReportLog();
    // Three reports were sent but two are logged: the play-game request that got the garbage
    // answer has no entry, which makes entry 1 the health check.
    ASSERT_EQ(reports.size(), 2u);
    // A missing id still travels as an empty string, and the backend accepts the report while
    // marking its session as unknown.
    EXPECT_EQ(reports[1]["sessionId"], "");
    EXPECT_EQ(reports[1]["knownSession"], false);
}

using ApiTest = ApiFixture;

// Table of ways the refresh can fail. They differ in the log line and in whether a request goes
// out, but they share one ending: the guest values are stored, so the game can go on without a
// wallet.
TEST_F(ApiTest, EveryFailedRefreshEndsWithTheGuestDefaults) {
    struct Case {
        const char* name;
        // Runs after a valid wallet has been connected, so a case spoils just the one thing it is
        // about. The first two replace the signature by connecting again.
        std::function<void(ApiTest&)> arrange;
        LogLevel level;
        std::string expectedLine;  // a line that starts so
        // 0 means the client gave up before sending, as it does without a network or with a plain
        // http address that is not loopback.
        size_t requestsSent;
    };
    const std::string failed = "Error getting player boosting data: ";
    const Case cases[] = {
        {"a signature of another message",
         [](ApiTest& t) { t.ConnectWallet(t.Sign("another message")); }, LogLevel::Error, failed + "HTTP error 401 - Response: {", 1},
        {"no signature", [](ApiTest& t) { t.ConnectWallet(""); }, LogLevel::Error, failed + "HTTP error 401", 1},
        {"a server error", [](ApiTest& t) { t.backend->SetFaults(Fault([](devbackend::Faults& f) { f.status = 500; })); }, LogLevel::Error,
         failed + "HTTP error 500", 1},
        {"a body that is not JSON", [](ApiTest& t) { t.backend->SetFaults(Fault([](devbackend::Faults& f) { f.garbageBody = true; })); }, LogLevel::Error,
         "Error parsing player boosting data: ", 1},
        {"a record under another key", [](ApiTest& t) { t.backend->SetFaults(Fault([](devbackend::Faults& f) { f.wrongKeyRecord = true; })); },
         LogLevel::Error, "Failed to load secure data after saving", 1},
        {"no answer within the time limit", [](ApiTest& t) {
             // The backend holds its answer for 30 s, well beyond this limit, so the client's own
             // time limit ends the exchange. The Restart before the next case brings the normal
             // limit back.
             API::Instance()->timeoutSeconds = SHORT_TIMEOUT;
             t.backend->SetFaults(Fault([](devbackend::Faults& f) { f.delaySeconds = 30; }));
         },
         LogLevel::Error, failed + "Operation timed out", 1},
        {"a dropped connection", [](ApiTest& t) { t.backend->SetFaults(Fault([](devbackend::Faults& f) { f.dropConnection = true; })); }, LogLevel::Error,
         failed, 1},
        {"no network", [](ApiTest&) { engine::Reachability::Simulate(false); }, LogLevel::Warning,
         "No internet connection detected, using default data", 0},
        {"a plain http backend elsewhere",
         [](ApiTest&) {
             engine::Reachability::Simulate(true);  // as on a device with a network, which CI may lack
             API::Instance()->serverUrl = "http://backend.example/api";
         },
         LogLevel::Error, failed + "plain http is allowed only to a loopback address", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases leave changes behind, such as a short time limit, a fault or guest values, so each
        // begins with a restarted game, no faults, empty preferences and an empty log.
        Restart(SETTINGS_TIMEOUT);
        backend->ClearFaults();
        PlayerPrefs::DeleteAll();
        log.Clear();
        // The backend's request list keeps growing from case to case, so a case counts the
        // difference, not the total.
        const size_t before = backend->Requests().size();
        // Must come before arrange, which may replace this good signature with a bad one.
        ConnectWallet(signature);
        c.arrange(*this);
        Refresh();

        EXPECT_TRUE(HasPrefix(log, c.level, c.expectedLine));
        EXPECT_EQ(backend->Requests().size() - before, c.requestsSent);
        EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), "guest");
        EXPECT_EQ(PlayerPrefs::GetInt("EnergyRemain"), 999);
        // A signed-in player stores the backend's version here; a guest gets the application's
        // own.
        EXPECT_EQ(PlayerPrefs::GetString("Version"), engine::Application::Version());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Set default boosting data for guest user"));
        // The guest record, sealed on this device, reads back as the guest.
        const auto guest = engine::JsonRecord::FromJson<Nocthar::PlayerBoostingData>(
            Nocthar::SecureDataManager::Instance()->LoadSecureData("BoostingData"));
        // The optional has to hold a value before the next lines dereference it. It would be empty
        // if the stored text did not parse as a record.
        ASSERT_TRUE(guest.has_value());
        EXPECT_EQ(guest->WalletAddress, "guest");
        EXPECT_EQ(guest->RemainEnergy, 999);
    }
}

// Pins the guest record's text and its encrypted length together, so a new field, a changed number
// format or a different padding shows up here.
TEST_F(ApiTest, TheGuestRecordIsSevenCipherBlocksUnderThePayloadKey) {
    API::GetDefaultBoostingData();
    const std::string json = Nocthar::SecureDataManager::Instance()->LoadSecureData("BoostingData");
    EXPECT_EQ(json, "{\"WalletAddress\":\"guest\",\"HP\":0,\"Armor\":0,\"Speed\":0,\"Luck\":0,"
                    "\"TotalEnergy\":999,\"RemainEnergy\":999}");
    // The JSON is 98 characters. Padded to seven 16-byte blocks it is 112 bytes, and Base64 turns
    // those into 38 groups of four, 152 characters. An additional block would make it 172.
    EXPECT_EQ(Encrypt(json).size(), 152u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saved encrypted data to SecureDataManager"));
}

TEST_F(ApiTest, AGuestRefreshAndAGuestRunSendNothing) {
    Refresh();  // no wallet at all
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), "guest");
    // Removes the refresh's own lines, so the search below sees what the three reports logged and
    // nothing else.
    log.Clear();
    API::PlayGame(Encrypt(PlayGameReport()));
    API::HealthCheck(Encrypt(GameOverReport("HealthCheck", 20)));
    API::GameOver(Encrypt(GameOverReport("Defeated", 30)));
    Settle();
    // The backend's list was not cleared, so this covers the guest refresh as well as the three
    // reports.
    EXPECT_TRUE(backend->Requests().empty());
    // The lines that announce a request contain this word, for example "Sending play game request
    // to: ". Its absence shows that the reports stopped before the sending step.
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find("request"), std::string::npos) << e.text;
}

TEST_F(ApiTest, WithoutAnAccessTokenEachReportIsLoggedAndNotSent) {
    // A wallet address alone gets a report past the guest check, and the missing token then stops
    // it. Setting the value directly gives that state, which a real sign-in would not leave.
    PlayerPrefs::SetString("WalletAddress", address);
    API::PlayGame(Encrypt(PlayGameReport()));
    API::HealthCheck(Encrypt(GameOverReport("HealthCheck", 20)));
    API::GameOver(Encrypt(GameOverReport("Quit", 0)));
    Settle();
    EXPECT_TRUE(backend->Requests().empty());
    // One line for each of the three calls, so none of them skips the token check or logs it
    // twice.
    EXPECT_EQ(log.Count("No JWT token found. Please authenticate first."), 3);
}

// Runs three kinds of report against six outcomes, 18 combinations, each from a fresh sign-in. The
// three share their handling of an answered error; they differ in the log line and in what the
// player sees when no answer comes.
TEST_F(ApiTest, EveryStatusRowOfTheRunReports) {
    enum class Op { PlayGame, HealthCheck, GameOver };
    enum class Outcome { Success, Unauthorized, BadRequest, ServerError, Timeout, Dropped };
    struct Row {
        Op op;
        const char* path;
        const char* errorLine;
        // Applies to a timeout or a dropped connection. A health check then logs the error without
        // showing a notice, whereas for a status such as 400 or 503 it shows one like the others.
        bool noticeOnNoResponse;
    };
    const Row rows[] = {{Op::PlayGame, "/play-game", "Error playing game: ", true},
                        {Op::HealthCheck, "/health-check", "Error health check: ", false},
                        {Op::GameOver, "/save-score", "Error game over: ", true}};
    const Outcome outcomes[] = {Outcome::Success,     Outcome::Unauthorized, Outcome::BadRequest,
                                Outcome::ServerError, Outcome::Timeout,      Outcome::Dropped};
    for (const Row& row : rows) {
        for (Outcome outcome : outcomes) {
            // The outcome is printed as its position in the enum, counting from 0: outcome 4 is
            // Timeout, for example.
            SCOPED_TRACE(std::string(row.path) + " outcome " + std::to_string(static_cast<int>(outcome)));
            Restart(SETTINGS_TIMEOUT);
            backend->ClearFaults();
            PlayerPrefs::DeleteAll();
            SignIn();
            PlayerPrefs::SetInt("Coins", 321);
            // A hand-set id, so that the health check and score rows have something to keep. The
            // ids the backend hands out in these tests start at s-1.
            PlayerPrefs::SetString("SessionId", "s-0");
            PlayerPrefs::Save();
            // Read after the sign-in because DeleteAll wiped the previous row's preferences. The
            // value must outlast even a sign-out.
            const std::string deviceId = PlayerPrefs::GetString("DeviceID");
            auto* scene = engine::GameObject::Create("LevelManager");
            auto* notices = scene->AddComponent<RecordingNotices>();
            auto* walletSdk = scene->AddComponent<RecordingWallet>();
            // Drops the sign-in's lines, since the Success case demands that no error at all is
            // logged.
            log.Clear();

            {
                devbackend::Faults f;
                // Limits the fault to the endpoint under test.
                f.path = row.path;
                // Needs no fault: the client still holds its token, but the backend no longer
                // accepts it, so the refusal comes from the ordinary token check.
                if (outcome == Outcome::Unauthorized) backend->RevokeTokens();
                if (outcome == Outcome::BadRequest) f.status = 400;
                if (outcome == Outcome::ServerError) f.status = 503;
                if (outcome == Outcome::Timeout) {
                    f.delaySeconds = 30;
                    API::Instance()->timeoutSeconds = SHORT_TIMEOUT;
                }
                if (outcome == Outcome::Dropped) f.dropConnection = true;
                backend->SetFaults(f);
            }
            const std::string session = "s-0";
            switch (row.op) {
                case Op::PlayGame: API::PlayGame(Encrypt(PlayGameReport())); break;
                case Op::HealthCheck: API::HealthCheck(Encrypt(GameOverReport("HealthCheck", 20))); break;
                case Op::GameOver: API::GameOver(Encrypt(GameOverReport("Defeated", 80))); break;
            }
            Settle();

            std::vector<std::string> expectedNotices;
            switch (outcome) {
                case Outcome::Success:
                    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), address);
                    if (row.op == Op::PlayGame) {
                        EXPECT_EQ(PlayerPrefs::GetString("SessionId").rfind("s-", 0), 0u);
                    }
                    // The empty prefix matches any text, so this fails on a single entry at error
                    // level.
                    EXPECT_FALSE(HasPrefix(log, LogLevel::Error, ""));
                    break;
                case Outcome::Unauthorized:
                    expectedNotices = {SESSION_EXPIRED};
                    EXPECT_TRUE(HasPrefix(log, LogLevel::Error, "The access token has expired or is invalid"));
                    // Everything tied to the signed-in wallet goes. Coins and DeviceID are left
                    // out on purpose and are checked after the switch.
                    for (const char* key : {"WalletAddress", "signature", "JWTToken", "Version", "SessionId",
                                            "EnergyRemain", "BoostingData"})
                        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
                    EXPECT_EQ(walletSdk->logouts, 1);
                    break;
                // The backend did answer, so the notice appears for all three kinds of report, and
                // the player stays signed in: of the six outcomes, just the refused token ends the
                // session.
                case Outcome::BadRequest:
                case Outcome::ServerError:
                    expectedNotices = {NETWORK_ERROR};
                    EXPECT_TRUE(log.Contains(LogLevel::Error, "Network error"));
                    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), address);
                    break;
                case Outcome::Timeout:
                case Outcome::Dropped:
                    if (row.noticeOnNoResponse) expectedNotices = {NETWORK_ERROR};
                    EXPECT_EQ(log.Contains(LogLevel::Error, "Network error"), row.noticeOnNoResponse);
                    // For a timeout the text after the prefix is fixed; for a dropped connection
                    // the wording is left open and the prefix alone counts.
                    EXPECT_TRUE(HasPrefix(log, LogLevel::Error, std::string(row.errorLine) +
                                                                    (outcome == Outcome::Timeout ? "Operation timed out" : "")));
                    EXPECT_TRUE(HasPrefix(log, LogLevel::Error, row.errorLine));
                    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), address);
                    break;
            }
            // Compares the whole list, so a notice shown twice fails, and so does one where none
            // is expected.
            EXPECT_EQ(notices->shown, expectedNotices);
            // Whatever the answer, the coins and the device stay.
            EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 321);
            EXPECT_EQ(PlayerPrefs::GetString("DeviceID"), deviceId);
            // Two cases are left out: a refused token deletes the session id, and a play-game call
            // drops it as it starts. Elsewhere the s-0 set above must survive, even when the
            // report failed.
            if (outcome != Outcome::Unauthorized && row.op != Op::PlayGame) {
                EXPECT_EQ(PlayerPrefs::GetString("SessionId"), session);
            }
        }
    }
}

// The main menu's wallet display, as the menu will provide it.
class MenuDisplay : public engine::Component, public Nocthar::WalletDisplay {
public:
    // Plain pointers to components that live on other objects. They start out null, and the test
    // fills in all three before the sign-out reads them.
    engine::TextLabel* label = nullptr;
    engine::Button* connect = nullptr;
    engine::Button* disconnect = nullptr;
    engine::TextLabel* WalletAddressText() const override { return label; }
    engine::Button* ConnectButton() const override { return connect; }
    engine::Button* DisconnectButton() const override { return disconnect; }
};

// The sign-out as the menu sees it, with a display in the scene but no wallet SDK. The missing SDK
// must cost a warning and not stop the rest of the sign-out.
TEST_F(ApiTest, ARefusedTokenDuringARunSignsOutTheWalletButKeepsTheCoinsAndTheDevice) {
    SignIn();
    PlayerPrefs::SetInt("Coins", 1500);
    PlayerPrefs::Save();
    const std::string deviceId = PlayerPrefs::GetString("DeviceID");
    auto* menu = engine::GameObject::Create("menu")->AddComponent<MenuDisplay>();
    menu->label = engine::GameObject::Create("address")->AddComponent<engine::TextLabel>();
    menu->label->SetText("ABC...XYZ");
    menu->connect = engine::GameObject::Create("connect")->AddComponent<engine::Button>();
    menu->disconnect = engine::GameObject::Create("disconnect")->AddComponent<engine::Button>();
    // Puts the menu in its signed-in look, with Connect hidden and Disconnect visible, so the
    // checks below prove that both buttons were switched.
    menu->connect->GetGameObject()->SetActive(false);

    backend->RevokeTokens();  // the session expired on the backend
    API::GameOver(Encrypt(GameOverReport("Victory", 600)));
    Settle();

    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1500);
    EXPECT_EQ(PlayerPrefs::GetString("DeviceID"), deviceId);
    EXPECT_FALSE(PlayerPrefs::HasKey("JWTToken"));
    EXPECT_FALSE(PlayerPrefs::HasKey("BoostingData"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Wallet SDK component not found; no wallet to log out"));
    EXPECT_EQ(menu->label->Text(), "Guest");
    EXPECT_TRUE(menu->connect->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(menu->disconnect->GetGameObject()->ActiveSelf());

    // The saved store agrees after a restart; the next refresh is a guest one.
    Restart(SETTINGS_TIMEOUT);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1500);
    EXPECT_EQ(Nocthar::SecureDataManager::Instance()->DeviceId(), deviceId);
    // The wallet address and signature were deleted with the session, so there is nothing to sign
    // in with and the refresh falls back to the guest.
    Refresh();
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), "guest");
}

TEST_F(ApiTest, TheFrameLoopGoesOnWhileTheBackendDoesNotAnswer) {
    SignIn();
    // Short enough to keep the test quick, yet long enough that a client which blocked would stand
    // out clearly in the longest frame.
    API::Instance()->timeoutSeconds = 2;
    // With no path set, the delay holds up the refresh as well as the three reports, and 60 s is
    // far beyond the limit.
    backend->SetFaults(Fault([](devbackend::Faults& f) { f.delaySeconds = 60; }));
    auto* notices = engine::GameObject::Create("LevelManager")->AddComponent<RecordingNotices>();

    API::PlayGame(Encrypt(PlayGameReport()));
    API::HealthCheck(Encrypt(GameOverReport("HealthCheck", 20)));
    API::GameOver(Encrypt(GameOverReport("Defeated", 30)));
    bool refreshed = false;
    API::OnBoostingDataUpdated.Add([&] { refreshed = true; });
    API::GetPlayerBoostingData();

    // Frames go on while four exchanges wait for the time limit. A client that waited
    // in a frame would spend the whole 2 s limit in it; allow a loaded machine far more
    // than a frame's share, but less than half of that.
    using Clock = std::chrono::steady_clock;
    const int64_t startFrame = engine::Time::FrameCount();
    double longest = 0;
    // A guard against hanging: if the routines did not finish, the loop would stop after 30 s and
    // the LiveCount check below would fail.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (engine::Scheduler::LiveCount() > 0 && Clock::now() < deadline) {
        const auto before = Clock::now();
        // The game's step is fixed at 1/64 s whatever the real time taken. The clock around it
        // measures how long the frame really kept the thread, without the sleep that follows.
        engine::Application::RunFrame(1.0 / 64.0);
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - before).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    RecordProperty("longest_frame_ms", std::to_string(longest * 1000));
    RecordProperty("frames", std::to_string(engine::Time::FrameCount() - startFrame));
    EXPECT_EQ(engine::Scheduler::LiveCount(), 0u);
    // With 5 ms of sleep per turn, 2 s of waiting leaves room for up to 400 frames, so more than
    // 20 holds even on a slow machine.
    EXPECT_GT(engine::Time::FrameCount() - startFrame, 20);
    EXPECT_LT(longest, 1.0);
    // And each exchange ended as a missing answer does.
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), "guest");
    // Four exchanges timed out but two notices appear, from play-game and the score. The health
    // check and the refresh report a missing answer in the log alone.
    EXPECT_EQ(notices->shown, (std::vector<std::string>{NETWORK_ERROR, NETWORK_ERROR}));
    EXPECT_TRUE(HasPrefix(log, LogLevel::Error, "Error health check: Operation timed out"));
}

}  // namespace

namespace {

// Covers both origins of the instance: one placed in a scene, which goes with that scene, and one
// made on demand, which lives in the persistent scene and is then preferred over later ones.
TEST_F(ApiTest, AnApiInASceneIsTheInstanceWhileItLivesAndAMadeOneIsKept) {
    engine::SceneManager::Register(0, "Menu", [](engine::Scene&) {
        auto* api = engine::GameObject::Create("SignIn")->AddComponent<API>();
        api->serverUrl = "https://menu.example/api";
    });
    engine::SceneManager::Register(1, "Game", [](engine::Scene&) {});
    // Loads at once, so the scene's API exists on the next line. The LoadScene calls further down
    // are each followed by a Frame before their result is used.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    API* inScene = API::Instance();
    EXPECT_EQ(inScene->serverUrl, "https://menu.example/api");
    EXPECT_NE(inScene->GetGameObject()->GetScene(), &engine::SceneManager::PersistentScene());

    // The menu's API dies with the menu; the next use makes one that survives loads and
    // keeps the settings' values.
    engine::SceneManager::LoadScene(1);
    Frame();
    API* made = API::Instance();
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject()->Name(), "API");
    EXPECT_EQ(made->GetGameObject()->GetScene(), &engine::SceneManager::PersistentScene());
    EXPECT_EQ(made->serverUrl, backend->BaseUrl());
    EXPECT_EQ(made->timeoutSeconds, SETTINGS_TIMEOUT);
    // The menu builds its own API a second time, with another address. The one made in between is
    // still alive and has to remain the instance.
    engine::SceneManager::LoadScene(0);
    Frame();
    EXPECT_EQ(API::Instance(), made);
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Running on Android - checking network connectivity"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SecureDataManager initialized successfully"));
}

// The record cannot be sealed without the payload key, but the wallet name, the energy and the
// update event do not depend on it, so whoever waits for the event still gets a guest.
TEST_F(ApiTest, WithoutAPayloadKeyTheGuestDefaultsStillMakeAGuest) {
    // A defaults file holding the storage key and the salt, with the payload key left out.
    dir.Write("defaults.json", nlohmann::json{{"storageKey", STORAGE_KEY}, {"checksumSalt", SALT}}.dump());
    engine::Config::SetDefaultsPath(dir / "defaults.json");
    bool updated = false;
    API::OnBoostingDataUpdated.Add([&] { updated = true; });
    API::GetDefaultBoostingData();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error setting default boosting data: the payload key is not set"));
    // No level is given, so the success line may not appear at any level.
    EXPECT_FALSE(log.Contains("Set default boosting data for guest user"));
    EXPECT_FALSE(PlayerPrefs::HasKey("BoostingData"));
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), "guest");
    EXPECT_EQ(PlayerPrefs::GetInt("EnergyRemain"), 999);
    EXPECT_TRUE(updated);
}

}  // namespace

namespace {

// The menu runs the refresh in a routine of its own and waits for it.
class RefreshWaiter : public engine::Component {
public:
    bool finished = false;
    engine::Routine Run() {
        // Awaited inside this component's routine instead of being started as one of its own,
        // which ties the refresh to the life of the component.
        co_await API::Instance()->GetPlayerBoostingDataAsync();
        // Reached when the refresh has run to its end, so a routine that is cut short leaves this
        // false.
        finished = true;
    }
};

// First lets a refresh finish in the waiter's routine, then destroys the owner of a second one in
// mid-exchange and checks that nothing is left running and nothing was written.
TEST_F(ApiTest, TheRefreshRunsInTheWaitersRoutineAndEndsWithIt) {
    ConnectWallet(signature);
    auto* waiter = engine::GameObject::Create("Menu")->AddComponent<RefreshWaiter>();
    waiter->StartRoutine(waiter->Run());
    ASSERT_TRUE(testing_support::PumpUntil([&] { return waiter->finished; }));
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), address);

    // Leaving the menu while the backend is slow ends the refresh: nothing is applied.
    backend->SetFaults(Fault([](devbackend::Faults& f) { f.delaySeconds = 30; }));
    // Removes the first refresh's token, so that its absence at the end shows the second refresh
    // stored none.
    PlayerPrefs::DeleteKey("JWTToken");
    auto* leaving = engine::GameObject::Create("Menu")->AddComponent<RefreshWaiter>();
    leaving->StartRoutine(leaving->Run());
    Frames(3);
    // Confirms that the exchange is really under way before its owner is destroyed; otherwise the
    // zero afterwards would prove nothing.
    EXPECT_EQ(engine::NetModule::ActiveCount(), 1u);
    engine::Destroy(leaving->GetGameObject());
    Frames(2);
    EXPECT_EQ(engine::NetModule::ActiveCount(), 0u);
    EXPECT_EQ(engine::Scheduler::LiveCount(), 0u);
    // Still the address from the first refresh. A refresh that had failed, rather than ended with
    // its owner, would have written "guest" here.
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), address);
    EXPECT_FALSE(PlayerPrefs::HasKey("JWTToken"));
}

}  // namespace
