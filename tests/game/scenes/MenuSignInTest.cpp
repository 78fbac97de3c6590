// The menu against the local backend: the wallet sign-in from the main list, the cards
// following the wallet's boosts, a run whose reports reach the backend, the update
// notice, and the logout back to the guest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/net/SystemBrowser.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"
#include "engine/wallet/Wallet.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/foundations/ui/MenuButton.hpp"
#include "game/menu/CharacterCard.hpp"
#include "game/menu/CharacterSelector.hpp"
#include "game/menu/CheckGameUpdate.hpp"
#include "game/menu/CoinDisplay.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/online/ApiFixture.hpp"
#include "game/online/SecureDataManager.hpp"
#include "game/run/PauseMenu.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/scenes/MenuScene.hpp"

using namespace Nocthar;
using engine::KeyCode;
using engine::PlayerPrefs;
using engine::ScriptedInput;

namespace {
// Drives the menu frame by frame with scripted keys and pointer presses, then checks labels,
// buttons, stored preferences and the backend's report log. The fixture first writes the wallet's
// keypair file and a player record, so a test only has to load the menu and confirm SIGN_IN.
// Sign-in and reports take several frames, so the tests pump until a stored value or request shows
// up before they read the results. Preferences carry state from the menu to the run and back;
// pointers to menu objects do not survive a scene change and are fetched again.
std::string KeypairJson(const std::string& secretKey) {
    std::string s = "[";
    // The cast keeps bytes above 127 positive where char is signed: the bytes 1 and 255 give
    // [1,255], not [1,-1]. An empty key gives [].
    for (size_t i = 0; i < secretKey.size(); ++i)
        s += (i ? "," : "") + std::to_string(static_cast<unsigned char>(secretKey[i]));
    return s + "]";
}
// A null component counts as inactive, so a false result does not prove that the component exists.
bool Active(const engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }
// The tap is set before the frame runs, so that this frame reads it.
void Key(KeyCode key) {
    ScriptedInput::TapKey(key);
    engine::Application::RunFrame(1.0 / 64.0);
}
// Press and release get a frame each, so the UI sees both edges of the click. The element needs a
// RectTransform, as the pointer aims at the centre of its screen rectangle.
void Click(const engine::GameObject* element) {
    const engine::Vector2 at = element->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    ScriptedInput::SetPointer(-1, at, true);
    engine::Application::RunFrame(1.0 / 64.0);
    ScriptedInput::SetPointer(-1, at, false);
    engine::Application::RunFrame(1.0 / 64.0);
}
}  // namespace

class MenuSignInTest : public online_test::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        // The name must match the one in keypairPath, which is set when the fixture is
        // constructed, before this file exists.
        dir.Write("id.json", KeypairJson(wallet.secretKey));
        engine::Screen::SetSize(1280, 720);
        engine::SceneManager::Register(MenuScene::BUILD_INDEX, MenuScene::NAME, &MenuScene::Build);
        engine::SceneManager::Register(GameScene::BUILD_INDEX, GameScene::NAME, &GameScene::Build);
        // HP is a percentage on top of the character's own, so 50 turns 100 hp into 150; the two
        // energy values come back on the card as 45/60.
        devbackend::PlayerRecord record;
        record.WalletAddress = address;
        record.HP = 50;
        record.Armor = 10;
        record.Speed = 20;
        record.Luck = 40;
        record.TotalEnergy = 60;
        record.RemainEnergy = 45;
        backend->SetPlayer(record);
    }

    MainMenu* LoadMenu() {
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow(MenuScene::BUILD_INDEX));
        return WaitForMenu();
    }
    // The menu is looked up again on each pass, since it may not exist yet. If the wait fails the
    // result can be null, so callers assert on it before use.
    static MainMenu* WaitForMenu() {
        MainMenu* menu = nullptr;
        EXPECT_TRUE(testing_support::PumpUntil([&] {
            menu = engine::SceneManager::FindObjectOfType<MainMenu>();
            return menu && menu->StartUpDone();
        }));
        Frame();
        return menu;
    }
    // Needs at least three characters: "ABCDEFGH" becomes "ABC...FGH".
    static std::string ShortAddress(const std::string& a) { return a.substr(0, 3) + "..." + a.substr(a.size() - 3); }

    testing_support::ScopedEnv keypairPath{"NOCTHAR_WALLET_KEYPAIR_PATH", (dir / "id.json").c_str()};
};

TEST_F(MenuSignInTest, SignInBoostsTheCardsARunReportsToTheBackendAndLogoutLeavesTheGuest) {
    // An arbitrary balance, stored before the menu loads and compared again after the logout.
    PlayerPrefs::SetInt(CoinDisplay::COINS_KEY, 77);
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    CharacterCard* wanderer = menu->characterSelector->Cards()[0];
    EXPECT_EQ(wanderer->boostHPText->Text(), "0.00");
    const std::string device = PlayerPrefs::GetString(SecureDataManager::DEVICE_ID_KEY);

    // "Sign In" on the main list connects the keypair, signs and refreshes.
    menu->menuButton->ChangeSelection(MainMenu::SIGN_IN);
    Key(KeyCode::Return);
    // The stored address marks the sign-in; the labels and cards are read only after Settle, when
    // the refresh has had time to reach them.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return PlayerPrefs::GetString(API::WALLET_KEY) == address; }));
    Settle();
    EXPECT_EQ(menu->walletAddressText->Text(), ShortAddress(address));
    EXPECT_FALSE(Active(menu->connectButton));
    EXPECT_TRUE(Active(menu->disconnectButton));
    // The cards were raised by the wallet's record: 50 % of the Wanderer's 100 HP.
    EXPECT_EQ(wanderer->boostHPText->Text(), "50.0");
    EXPECT_FLOAT_EQ(wanderer->Blueprint()->hp, 150);
    EXPECT_EQ(wanderer->energyText->Text(), "45/60");

    // A run: Normal, the Wanderer; its play-game report reaches the backend.
    const int cost = wanderer->Blueprint()->energyConsumption;
    // ChangeSelection takes a step relative to the current entry, so the negated value returns to
    // the first one. The three Returns then confirm that entry, the mode and the character.
    menu->menuButton->ChangeSelection(-MainMenu::SIGN_IN);
    Key(KeyCode::Return);
    Key(KeyCode::Return);
    Frame();
    Key(KeyCode::Return);
    Frame();
    ASSERT_EQ(engine::SceneManager::ActiveScene().Name(), GameScene::NAME);
    EXPECT_EQ(PlayerPrefs::GetInt(API::ENERGY_KEY), 45 - cost);
    // The session is stored some frames after the run starts; waiting here keeps the quit from
    // overtaking it.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !PlayerPrefs::GetString(API::SESSION_KEY).empty(); }));
    // Quit from the pause menu: its report too, then the menu again.
    Key(KeyCode::Escape);
    Frame();
    auto* pause = engine::SceneManager::FindObjectOfType<PauseMenu>();
    ASSERT_TRUE(pause && pause->IsPause());
    pause->menuButton->ChangeSelection(2);
    Key(KeyCode::Return);
    Frame();
    ASSERT_EQ(engine::SceneManager::ActiveScene().Name(), MenuScene::NAME);
    // The first menu went with its scene, so the old pointer must not be used from here on.
    menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    // Both reports must have arrived before front and back are read as the run's start and its
    // end.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return ReportLog().size() >= 2; }));
    const auto reports = ReportLog();
    EXPECT_EQ(reports.front()["endpoint"], "/play-game");
    EXPECT_EQ(reports.front()["report"]["walletAddress"], address);
    EXPECT_EQ(reports.front()["report"]["characterName"], "Wanderer");
    EXPECT_EQ(reports.front()["report"]["HP"], 150) << "the run got the boosted copy";
    EXPECT_EQ(reports.back()["endpoint"], "/save-score");
    EXPECT_EQ(reports.back()["report"]["result"], "Quit");
    EXPECT_EQ(reports.back()["report"]["mode"], "Normal");

    // Back in the menu the wallet is still signed in; the backend's version is not this
    // build's, so the update notice is up, and the lists wait behind it.
    EXPECT_EQ(menu->walletAddressText->Text(), ShortAddress(address));
    ASSERT_TRUE(Active(menu->checkGameUpdate));
    Key(KeyCode::DownArrow);
    EXPECT_EQ(menu->menuButton->currentIndex, 0);
    // Its close control answers the mouse.
    Click(menu->checkGameUpdate->GetGameObject()->Find("Close"));
    EXPECT_FALSE(Active(menu->checkGameUpdate));

    // The disconnect button logs out: the guest, no boosts, coins and device kept.
    Click(menu->disconnectButton->GetGameObject());
    EXPECT_FALSE(engine::Wallet::IsConnected());
    EXPECT_EQ(menu->walletAddressText->Text(), "Guest");
    EXPECT_TRUE(Active(menu->connectButton));
    EXPECT_FALSE(Active(menu->disconnectButton));
    // Logout writes "guest" over the address but removes the token and the signature altogether.
    EXPECT_EQ(PlayerPrefs::GetString(API::WALLET_KEY), "guest");
    EXPECT_FALSE(PlayerPrefs::HasKey(API::TOKEN_KEY));
    EXPECT_FALSE(PlayerPrefs::HasKey(API::SIGNATURE_KEY));
    EXPECT_EQ(PlayerPrefs::GetInt(CoinDisplay::COINS_KEY), 77);
    EXPECT_EQ(PlayerPrefs::GetString(SecureDataManager::DEVICE_ID_KEY), device);
    // The card is fetched from the new menu too, as the earlier pointer belonged to the first one.
    wanderer = menu->characterSelector->Cards()[0];
    EXPECT_EQ(wanderer->boostHPText->Text(), "0.00");
    EXPECT_FLOAT_EQ(wanderer->Blueprint()->hp, 100);
    EXPECT_EQ(wanderer->energyText->Text(), "999/999");
}

TEST_F(MenuSignInTest, AFailedRefreshAfterAGoodSignatureShowsTheGuest) {
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    // The fault is set once the menu is up, so it cannot disturb the start-up. The signature
    // succeeds and only the boost request is answered with 500.
    devbackend::Faults faults;
    faults.path = "/player-boosting-data";
    faults.status = 500;
    backend->SetFaults(faults);
    menu->menuButton->ChangeSelection(MainMenu::SIGN_IN);
    Key(KeyCode::Return);
    // A failed sign-in leaves no address in the preferences to wait for, so the wait is for a
    // request at the backend, and Settle lets the failure play out.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return backend->Requests().size() >= 1; }));
    Settle();
    EXPECT_EQ(PlayerPrefs::GetString(API::WALLET_KEY), "guest");
    EXPECT_EQ(menu->walletAddressText->Text(), "Guest");
    EXPECT_TRUE(Active(menu->connectButton));
    EXPECT_FALSE(Active(menu->disconnectButton));
}
