// The menu scene: its start-up, the main and mode lists by keys, gamepad, mouse and
// touch, the chosen mode and character crossing to a run, the logout, and the way back
// from a run to the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "engine/core/Application.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/foundations/ui/MenuButton.hpp"
#include "game/menu/CharacterCard.hpp"
#include "game/menu/CharacterImage.hpp"
#include "game/menu/CharacterSelector.hpp"
#include "game/menu/CoinDisplay.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/menu/MenuFixture.hpp"
#include "game/menu/Mode.hpp"
#include "game/run/PauseMenu.hpp"
#include "support/CapturedImage.hpp"

using namespace Nocthar;
using engine::KeyCode;
using engine::PlayerPrefs;

namespace {
// Visible and answering pointers: no canvas group, or one that is fully shown.
bool Shown(const engine::GameObject* go) {
    auto* group = go ? go->GetComponent<engine::CanvasGroup>() : nullptr;
    return !group || (group->Alpha() == 1 && group->Interactable() && group->BlocksRaycasts());
}
bool Active(const engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }
}  // namespace

class MenuSceneTest : public menu_test::MenuFixture {};

TEST_F(MenuSceneTest, AStartWithoutARecordShowsTheGuestAndBuildsTheCharacterPanel) {
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->walletAddressText->Text(), "Guest");
    EXPECT_TRUE(Active(menu->connectButton));
    EXPECT_FALSE(Active(menu->disconnectButton));
    EXPECT_FALSE(Active(menu->checkGameUpdate));
    EXPECT_EQ(menu->versionText->Text(), std::string("v") + engine::Application::Version());
    EXPECT_EQ(PlayerPrefs::GetString(API::WALLET_KEY), "guest");
    EXPECT_EQ(PlayerPrefs::GetInt(API::ENERGY_KEY), 999);
    ASSERT_TRUE(menu->characterSelector->IsInitialized());
    EXPECT_EQ(menu->characterSelector->Cards().size(), GameScene::CHARACTERS.size());
    EXPECT_FALSE(log.Contains(MainMenu::INTEGRITY_WARNING));
    // Every caption of the main list, in order.
    std::vector<std::string> captions;
    for (engine::GameObject* item : menu->menuButton->menuItems) captions.push_back(Caption(item));
    EXPECT_EQ(captions, (std::vector<std::string>{"Play", "Guide", "Sign In", "Logout"}));
}

TEST_F(MenuSceneTest, KeysChooseAModeAndACharacterAndTheRunStartsWithThem) {
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(menu->menuButton->currentIndex, 1);
    Key(KeyCode::UpArrow);
    Key(KeyCode::Return);
    ASSERT_TRUE(Active(menu->mode));
    EXPECT_FALSE(Active(menu->menuButton));

    // Left on Normal wraps to Cursed, Right on Cursed to Normal.
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(menu->mode->currentIndex, 2);
    Key(KeyCode::D);
    EXPECT_EQ(menu->mode->currentIndex, 0);
    // Escape goes back to the main list, which stays where it was.
    Key(KeyCode::Escape);
    EXPECT_FALSE(Active(menu->mode));
    ASSERT_TRUE(Active(menu->menuButton));
    EXPECT_EQ(menu->menuButton->currentIndex, 0);

    Key(KeyCode::Return);
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(CrossSceneData::PlayMode(), "Hard");
    ASSERT_TRUE(Active(menu->dialogBox));
    // The mode list stays behind the panel and no longer moves.
    EXPECT_TRUE(Active(menu->mode));
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(menu->mode->currentIndex, 1);

    // The grid took the key instead: Left on the first character goes to the last,
    // Right on the last stays, Up goes a row up, A one to the left.
    CharacterSelector* grid = menu->characterSelector;
    EXPECT_EQ(grid->currentIndex, 5);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(grid->currentIndex, 5);
    Key(KeyCode::W);
    EXPECT_EQ(grid->currentIndex, 1);
    Key(KeyCode::A);
    ASSERT_EQ(grid->currentIndex, 0);
    // Escape closes the panel only: the mode list is still there, and opens it again.
    Key(KeyCode::Escape);
    EXPECT_FALSE(Active(menu->dialogBox));
    ASSERT_TRUE(Active(menu->mode));
    Key(KeyCode::Return);
    ASSERT_TRUE(Active(menu->dialogBox));
    Frame();
    Key(KeyCode::Return);
    Frame();
    EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), GameScene::NAME);
    ASSERT_NE(CrossSceneData::CharacterBlueprint(), nullptr);
    EXPECT_EQ(CrossSceneData::CharacterBlueprint()->name, "Wanderer");
    EXPECT_EQ(PlayerPrefs::GetInt(API::ENERGY_KEY), 999 - CrossSceneData::CharacterBlueprint()->energyConsumption);
}

TEST_F(MenuSceneTest, AGamepadStepsTheListsAndTheStickRepeatsOnlyAfterTheCooldown) {
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    engine::ScriptedInput::ConnectJoystick();
    Frame();
    Frames(30);  // past the list's cooldown since it was shown
    // The stick held down moves once, then again only after more than 0.3 s.
    engine::ScriptedInput::SetLeftStick({0, -1});
    Frame();
    EXPECT_EQ(menu->menuButton->currentIndex, 1);
    Frames(16);  // 0.25 s
    EXPECT_EQ(menu->menuButton->currentIndex, 1);
    Frames(8);
    EXPECT_EQ(menu->menuButton->currentIndex, 2);
    engine::ScriptedInput::SetLeftStick({0, 0});
    Frame();

    // Button 0 confirms; on the mode list button 1 goes back.
    menu->menuButton->ChangeSelection(-2);
    Button(0);
    ASSERT_TRUE(Active(menu->mode));
    Button(1);
    EXPECT_FALSE(Active(menu->mode));
    EXPECT_TRUE(Active(menu->menuButton));
}

TEST_F(MenuSceneTest, TheMouseAndTouchPickAModeAndTheSelectButtonFollowsTheHighlight) {
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    Click(menu->menuButton->menuItems[MainMenu::PLAY], -1);
    ASSERT_TRUE(Active(menu->mode));
    const auto& items = menu->mode->menuItems;
    ASSERT_EQ(items.size(), 3u);
    auto selectButton = [&](size_t i) { return items[i]->Find(Mode::SELECT_BUTTON); };
    EXPECT_TRUE(Shown(selectButton(0)));
    EXPECT_FALSE(Shown(selectButton(1)));
    EXPECT_FALSE(Shown(selectButton(2)));
    // Set up while the list was hidden, every item already has its look.
    EXPECT_EQ(items[2]->GetComponentInChildren<engine::Image>()->GetSprite(), menu->mode->unSelectedSprite);
    // Moving on and back shows the first item's button again: hidden only while away.
    Key(KeyCode::RightArrow);
    EXPECT_FALSE(Shown(selectButton(0)));
    EXPECT_TRUE(Shown(selectButton(1)));
    Key(KeyCode::LeftArrow);
    EXPECT_TRUE(Shown(selectButton(0)));
    EXPECT_EQ(items[0]->GetComponentInChildren<engine::Image>()->GetSprite(), menu->mode->selectedSprite);
    EXPECT_EQ(items[1]->GetComponentInChildren<engine::Image>()->GetSprite(), menu->mode->unSelectedSprite);

    // A finger on "Cursed" picks it.
    Click(items[2], 0);
    EXPECT_EQ(menu->mode->currentIndex, 2);
    EXPECT_EQ(CrossSceneData::PlayMode(), "Cursed");
    EXPECT_TRUE(Active(menu->dialogBox));
}

TEST_F(MenuSceneTest, AnOpenPanelKeepsTheListsStill) {
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    Key(KeyCode::DownArrow);
    Key(KeyCode::Return);
    ASSERT_TRUE(Active(menu->guideBox));
    Key(KeyCode::DownArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(menu->menuButton->currentIndex, 1);
    EXPECT_FALSE(Active(menu->mode));
    // A click on a list item behind the guide does nothing either.
    Click(menu->menuButton->menuItems[MainMenu::PLAY]);
    EXPECT_FALSE(Active(menu->mode));
    Key(KeyCode::Escape);
    EXPECT_FALSE(Active(menu->guideBox));
    Key(KeyCode::DownArrow);
    EXPECT_EQ(menu->menuButton->currentIndex, 2);
}

TEST_F(MenuSceneTest, LogoutDeletesOnlyTheOnlineKeysAndTheCoinLabelFollows) {
    PlayerPrefs::SetInt(CoinDisplay::COINS_KEY, 250);
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    const std::string device = PlayerPrefs::GetString(SecureDataManager::DEVICE_ID_KEY);
    ASSERT_FALSE(device.empty());
    auto* coinLabel = menu->coinDisplay->GetGameObject()->GetComponent<engine::TextLabel>();
    EXPECT_EQ(coinLabel->Text(), "250");
    for (const char* key : {API::TOKEN_KEY, API::SIGNATURE_KEY, API::SESSION_KEY}) PlayerPrefs::SetString(key, "x");
    PlayerPrefs::SetInt(CoinDisplay::COINS_KEY, 300);

    menu->menuButton->ChangeSelection(MainMenu::LOGOUT);
    Key(KeyCode::Return);
    for (const char* key : {API::TOKEN_KEY, API::SIGNATURE_KEY, API::SESSION_KEY})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetInt(CoinDisplay::COINS_KEY), 300);
    EXPECT_EQ(PlayerPrefs::GetString(SecureDataManager::DEVICE_ID_KEY), device);
    EXPECT_EQ(coinLabel->Text(), "300");
    EXPECT_EQ(PlayerPrefs::GetString(API::WALLET_KEY), "guest");
    EXPECT_EQ(PlayerPrefs::GetInt(API::ENERGY_KEY), 999);
    EXPECT_EQ(menu->walletAddressText->Text(), "Guest");
}

TEST_F(MenuSceneTest, TheBoostingDataEntryPointStoresTheRecord) {
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    PlayerBoostingData record;
    record.WalletAddress = "WalletFromTheHost1234";
    record.HP = 40;
    record.TotalEnergy = 30;
    const std::string json = engine::JsonRecord::ToJson(record);
    menu->BoostingData(CryptoUtils::EncryptToBase64(json, online_test::PAYLOAD_KEY));
    EXPECT_EQ(SecureDataManager::Instance()->LoadSecureData(API::BOOSTING_KEY), json);
}

TEST_F(MenuSceneTest, QuittingARunFromThePauseMenuReturnsToTheMenu) {
    ASSERT_NE(LoadMenu(), nullptr);
    CrossSceneData::SetPlayMode("Normal");
    // From the pause menu's quit.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameScene::BUILD_INDEX));
    Frames(10);
    Key(KeyCode::Escape);
    Frame();  // the list shown ignores the input of the frame after
    auto* pause = engine::SceneManager::FindObjectOfType<PauseMenu>();
    ASSERT_TRUE(pause && pause->IsPause());
    pause->menuButton->ChangeSelection(2);
    Key(KeyCode::Return);
    Frame();
    EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), MenuScene::NAME);
    MainMenu* menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The menu works again: its list moves.
    Key(KeyCode::DownArrow);
    EXPECT_EQ(menu->menuButton->currentIndex, 1);
}

namespace {
int RunNocthar(const std::string& args) {
    const std::string cmd = std::string(NOCTHAR_TEST_BINARY_DIR) + "/nocthar " + args + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST_F(MenuSceneTest, TheExecutableStartsInTheMenu) {
    const std::string png = dir / "start.png";
    const std::string env = "XDG_DATA_HOME=" + (dir / "data") + " XDG_CONFIG_HOME=" + (dir / "config") + " ";
    ASSERT_EQ(std::system((env + NOCTHAR_TEST_BINARY_DIR + "/nocthar --headless --frames 30 --capture " + png +
                           " > /dev/null 2>&1")
                              .c_str()),
              0);
    testing_support::CapturedImage image;
    ASSERT_TRUE(image.Load(png));
    // The gold title at the top and the gold frame of the first item of the main list.
    auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && b < 120; };
    EXPECT_GT(image.Count(430, 60, 850, 160, gold), 2000);
    EXPECT_GT(image.Count(480, 260, 800, 330, gold), 500);
    EXPECT_EQ(RunNocthar("--headless --scene menu --frames 5"), 0);
}

TEST_F(MenuSceneTest, ThePointerPicksAPortraitAndBuysOnTheCardButton) {
    PlayerPrefs::SetInt(CoinDisplay::COINS_KEY, 120);
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    Key(KeyCode::Return);
    Key(KeyCode::Return);
    ASSERT_TRUE(Active(menu->dialogBox));
    Frame();
    CharacterSelector* grid = menu->characterSelector;
    ASSERT_EQ(grid->Images().size(), 6u);
    Click(grid->Images()[2]->GetGameObject(), 0);
    EXPECT_EQ(grid->currentIndex, 2);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(grid->currentIndex, 3);
    Click(grid->Images()[1]->GetGameObject(), -1);
    ASSERT_EQ(grid->currentIndex, 1);
    CharacterCard* knight = grid->Cards()[1];
    ASSERT_EQ(knight->Blueprint()->name, "Knight");
    ASSERT_FALSE(knight->Blueprint()->owned);
    Click(knight->cardButton->GetGameObject(), 0);
    EXPECT_TRUE(knight->Blueprint()->owned);
    EXPECT_EQ(PlayerPrefs::GetInt(CoinDisplay::COINS_KEY), 0);
    EXPECT_EQ(menu->coinDisplay->coinText->Text(), "0");
    EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), MenuScene::NAME);
}

TEST_F(MenuSceneTest, TheStartUpWaitsForLocalizationAndGoesOnPastATamperedRecord) {
    // A stored record that fails the integrity check: logged, and the guest goes on.
    PlayerPrefs::SetString(API::BOOSTING_KEY, "not a sealed record");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(MenuScene::BUILD_INDEX));
    auto* menu = engine::SceneManager::FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    // Before localization is ready nothing of the start-up has run: no choice acts yet.
    EXPECT_FALSE(menu->StartUpDone());
    EXPECT_FALSE(static_cast<bool>(menu->menuButton->OnSelected));
    EXPECT_EQ(menu->versionText->Text(), "");
    EXPECT_FALSE(menu->characterSelector->IsInitialized());
    menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(static_cast<bool>(menu->menuButton->OnSelected));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, MainMenu::INTEGRITY_WARNING));
    EXPECT_EQ(menu->walletAddressText->Text(), "Guest");
    EXPECT_TRUE(menu->characterSelector->IsInitialized());
    ASSERT_TRUE(menu->BoostingRecord().has_value());
    EXPECT_EQ(menu->BoostingRecord()->WalletAddress, "guest");
}
