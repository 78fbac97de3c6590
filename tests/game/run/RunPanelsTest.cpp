// The result screen and the pause menu of a run: the point score by play mode, the
// result report, retry and menu, pausing and its refusals.
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/abilities/AbilityContainer.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/BattleTestSupport.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/PauseMenu.hpp"
#include "game/run/RunFixture.hpp"
#include "game/scenes/RunScreens.hpp"

using namespace Nocthar;
using engine::KeyCode;
using engine::ScriptedInput;

namespace {
constexpr int32_t INT_MAX32 = std::numeric_limits<int32_t>::max();

// A level-up dialog that is open until told otherwise.
struct TestLevelUpDialog : AbilitySelectionDialog {
    // Ignores the argument and only raises the flag, so a test can hold the dialog open without
    // any abilities to choose from.
    void Open(bool) override { menuOpen = true; }
    void Finish() { menuOpen = false; }
};
// Registers the type during static initialisation, before a test runs. The variable exists only to
// make that call happen, and nothing reads it.
[[maybe_unused]] const bool dialogRegistered = engine::ComponentRegistry::Add<TestLevelUpDialog>("TestLevelUpDialog");
}  // namespace

// The first row in numbers: 600.4 s rounds to 600 and 50001.5 damage to 50002, so (600 x 600 + 30
// x 1234 + 50002 / 2) / 100 gives 4220 without its fraction, and the boss bonus of 1000 makes
// 5220.
TEST(PointScoreTest, TableByPlayModeWithBonusAndCap) {
    struct Case {
        const char* mode;
        float time, dealt;
        int32_t kills;
        bool boss;
        int32_t point;
    };
    const Case cases[] = {
        {"Normal", 600.4f, 50001.5f, 1234, true, 5220},
        {"Hard", 412.6f, 12345.5f, 300, false, 2406},
        {"Cursed", 150, 999.5f, 40, true, 1759},
        // Hard's base 6500 with the bonus passes its cap.
        {"Hard", 300, 235000, 0, true, 10000},
        {"Normal", 0, 0, 0, false, 0},
        // Any other mode counts as Normal; the cap holds with the bonus.
        {"", 600, 2000000, 0, true, 7000},
        // Statistics at their limit: 60 x kills or tc x tc + dealt would wrap in 32 bits.
        {"Cursed", 1e9f, 3e9f, INT_MAX32, false, 9000},
        {"Normal", 600, 3e38f, INT_MAX32, false, 7000},
        {"Hard", 1e30f, 3e38f, INT_MAX32, true, 10000},
    };
    for (const Case& c : cases) {
        // The score works on whole numbers, so time and damage pass through the dialog's own
        // rounding first, which also brings 3e38 into the 32-bit range.
        const int32_t t = GameOverDialog::Round(c.time), d = GameOverDialog::Round(c.dealt);
        EXPECT_EQ(GameOverDialog::CalculatePoint(c.mode, t, d, c.kills, c.boss), c.point) << c.mode << " " << c.time;
    }
}

// A half goes to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. Values beyond 32 bits
// stop at the nearest limit, and a NaN becomes 0.
TEST(PointScoreTest, RoundingHalvesToEvenAndSaturates) {
    const std::pair<float, int32_t> cases[] = {{2.5f, 2},         {3.5f, 4},     {0.5f, 0},   {12345.5f, 12346},
                                               {50001.5f, 50002}, {-2.5f, -2},   {600.4f, 600}, {3e38f, INT_MAX32},
                                               {-3e38f, std::numeric_limits<int32_t>::min()}};
    for (const auto& [in, out] : cases) EXPECT_EQ(GameOverDialog::Round(in), out) << in;
    EXPECT_EQ(GameOverDialog::Round(std::numeric_limits<float>::quiet_NaN()), 0);
}

// Puts a battle's player and statistics beside the run's files, a canvas and two registered scenes
// that only count their loads. A test can thus tell a retry from a return to the menu without
// building either real scene.
class RunPanelsTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        run_test::PointAtTestFiles(dir);
        // Scenes registered by an earlier test would otherwise stay beside the two added here.
        engine::SceneManager::ClearRegistry();
        engine::SceneManager::Register(0, "menu", [this](engine::Scene&) { ++menuLoads; });
        // The scene the fixture's objects stand in is the game scene a retry reloads.
        engine::SceneManager::Register(1, engine::SceneManager::ActiveScene().Name(),
                                       [this](engine::Scene&) { ++gameLoads; });
        // The play mode outlives a scene and so also a test. The expected scores and reports rely
        // on Normal.
        CrossSceneData::SetPlayMode("Normal");
        auto* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvas = canvasObject->GetTransform();
        abilities = engine::GameObject::Create("Abilities")->AddComponent<AbilityManager>();
        // The price of a retry. The energy amounts in the tests are chosen around it: 5 is just
        // enough and 4 is one short.
        player->Blueprint()->energyConsumption = 5;
        levelUp = engine::GameObject::Create("LevelUp")->AddComponent<TestLevelUpDialog>();
    }
    void TearDown() override {
        // The scene builders captured this fixture, so they have to be gone before it is
        // destroyed.
        engine::SceneManager::ClearRegistry();
        BattleTest::TearDown();
    }

    // A HUD slot of the ability manager with an icon of this name.
    void AddSlot(const std::string& icon, int32_t level) {
        // The database takes ownership of the sprite. Its name comes from the asset path, so
        // tests/run/Bow.json reads back as Bow, and that name is the first half of the report's
        // "Bow-1".
        auto* sprite = static_cast<engine::Sprite*>(
            engine::AssetDatabase::Add("tests/run/" + icon + ".json", std::make_unique<engine::Sprite>()));
        auto* go = engine::GameObject::Create(icon);
        auto* slot = go->AddComponent<AbilityContainer>();
        slot->SetAbilityImage(go->AddComponent<engine::Image>());
        slot->AbilityImage()->SetSprite(sprite);
        slot->SetLevel(level);
        // The order of these calls is the order of the rows on the result screen and of the
        // abilities in the report.
        abilities->abilityContainer.push_back(slot);
    }

    static std::vector<AbilityContainer*> Rows(GameOverDialog* dialog) {
        std::vector<AbilityContainer*> rows;
        dialog->abilityContainer->GetGameObject()->GetComponentsInChildren<AbilityContainer>(rows, true);
        return rows;
    }

    // Links the player to the ability manager and the statistics. The first argument stays null
    // and the four numbers 0, as these tests need none of them.
    void InitPlayerWithAbilities() { player->Init(nullptr, abilities, stats, 0, 0, 0, 0); }

    testing_support::TempDir dir;
    engine::Transform* canvas = nullptr;
    AbilityManager* abilities = nullptr;
    TestLevelUpDialog* levelUp = nullptr;
    // Raised by the scene builders, so a requested load counts only once it has been carried out
    // at the end of a frame.
    int menuLoads = 0, gameLoads = 0;
};

TEST_F(RunPanelsTest, ResultScreenShowsTheRunAndReportsItOnce) {
    run_test::StoreBoosting("Wallet7", 9);
    engine::PlayerPrefs::SetString(API::SESSION_KEY, "session-3");
    AddSlot("Sword", 3);
    AddSlot("Bow", 1);
    InitPlayerWithAbilities();
    // Twelve kills and three values ending in .5 or close to the rounding edge: 120.5 s, 2000.5
    // dealt and 10.5 taken all fall to their even neighbours 120, 2000 and 10, both on the labels
    // and in the report.
    for (int i = 0; i < 12; ++i) stats->IncrementMonstersKilled();
    stats->IncreaseDamageDealt(2000.5f);
    stats->IncreaseDamageTaken(10.5f);
    GameOverDialog* dialog = RunScreens::BuildGameOverDialog(canvas);
    dialog->Open(true, stats, 120.5f, true, player);

    EXPECT_TRUE(dialog->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(dialog->background->ActiveInHierarchy());
    EXPECT_EQ(dialog->retry->Text(), "Again");
    EXPECT_EQ(dialog->gameOverImage->GetSprite(), dialog->victorySprite);
    EXPECT_NE(dialog->victorySprite, nullptr);
    EXPECT_EQ(dialog->name->Text(), "Tester");
    EXPECT_EQ(dialog->level->Text(), "lv.1");
    EXPECT_EQ(dialog->mode->Text(), "Normal");
    EXPECT_EQ(dialog->time->Text(), "120");
    EXPECT_EQ(dialog->enemiesRouted->Text(), "12");
    EXPECT_EQ(dialog->damageDealt->Text(), "2000");
    // (120 x 120 + 30 x 12 + 2000 / 2) / 100 + 1000
    EXPECT_EQ(dialog->point->Text(), "1157");
    const auto rows = Rows(dialog);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->LevelText()->Text(), "lv. 3");
    EXPECT_EQ(rows[1]->Level(), 1);
    EXPECT_EQ(rows[1]->AbilityImage()->GetSprite()->Name(), "Bow");

    const GameOverData& r = dialog->Report();
    EXPECT_EQ(r.walletAddress, "Wallet7");
    EXPECT_EQ(r.sessionId, "session-3");
    EXPECT_EQ(r.result, "Victory");
    EXPECT_EQ(r.playTime, 120);
    EXPECT_EQ(r.damageDealt, 2000);
    EXPECT_EQ(r.damageTaken, 10);
    // The sum is 15760 / 100 = 157.6. The fraction is dropped before the 1000 is added, so the
    // result is 1157 and not 1158.
    EXPECT_EQ(r.point, 1157);
    EXPECT_EQ(r.characterName, "Tester");
    EXPECT_EQ(r.abilities, (std::vector<std::string>{"Sword-3", "Bow-1"}));
    // The clock is the real one, so only the shape is tested: a date of 10 characters, T, a time
    // of 8, a point, seven digits and Z make 28.
    ASSERT_EQ(r.endTime.size(), 28u);
    EXPECT_EQ(r.endTime[10], 'T');
    EXPECT_EQ(r.endTime.back(), 'Z');

    // A second run end opens nothing and reports nothing.
    dialog->Open(false, stats, 300, false, player);
    // The second call passed a defeat and 300 seconds. Had it been accepted, the result, the time
    // and the number of rows could have changed.
    EXPECT_EQ(dialog->Report().result, "Victory");
    EXPECT_EQ(Rows(dialog).size(), 2u);
    EXPECT_EQ(dialog->time->Text(), "120");
}

// Nothing is stored and no slot is added, so the wallet and the ability list stay empty, and
// neither stops the screen from opening. The 2.5 seconds round to the even 2.
TEST_F(RunPanelsTest, DefeatWithoutSlotsOrBoostingRecordStillOpens) {
    InitPlayerWithAbilities();
    GameOverDialog* dialog = RunScreens::BuildGameOverDialog(canvas);
    dialog->Open(false, stats, 2.5f, false, player);
    EXPECT_EQ(dialog->retry->Text(), "Retry");
    EXPECT_EQ(dialog->gameOverImage->GetSprite(), dialog->gameOverSprite);
    EXPECT_EQ(dialog->time->Text(), "2");
    EXPECT_EQ(dialog->Report().result, "Defeated");
    EXPECT_EQ(dialog->Report().walletAddress, "");
    EXPECT_TRUE(dialog->Report().abilities.empty());
    // Escape does not close the result screen.
    ScriptedInput::TapKey(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(dialog->GetGameObject()->ActiveInHierarchy());
    dialog->Close();
    EXPECT_FALSE(dialog->background->ActiveInHierarchy());
}

TEST_F(RunPanelsTest, RetrySpendsEnergyAndReloadsMenuChoiceGoesToMenu) {
    struct Case {
        int energy;
        bool right;  // the menu choice
        int game, menu, left;
    };
    // With a cost of 5, an energy of 5 reloads the game and leaves 0, while 4 leads to the menu
    // and stays 4. Choosing the menu with 9 also spends nothing.
    for (const Case c : {Case{5, false, 1, 0, 0}, Case{4, false, 0, 1, 4}, Case{9, true, 0, 1, 9}}) {
        // Removes the record and the energy of the case before, which share the same keys.
        engine::PlayerPrefs::DeleteAll();
        run_test::StoreBoosting("W", c.energy);
        engine::SceneManager::LoadSceneNow(1);
        // Loading the game scene for the set-up has already raised gameLoads, so the counters are
        // cleared only after it.
        gameLoads = menuLoads = 0;
        // The load took the fixture's objects: a fresh player and canvas.
        BattleTest::MakePlayer();
        auto* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        GameOverDialog* dialog = RunScreens::BuildGameOverDialog(canvasObject->GetTransform());
        player->Blueprint()->energyConsumption = 5;
        // Stands in for the stopped time at a run's end. Both ways out must bring it back to 1, or
        // the next scene would stand still.
        engine::Time::SetTimeScale(0);
        dialog->Open(false, stats, 10, false, player);
        Frame();
        // The arrow gets a frame of its own, so the selection has moved before Return confirms it.
        // Without the arrow, Return confirms the retry, the choice selected first.
        if (c.right) ScriptedInput::TapKey(KeyCode::RightArrow);
        Frame();
        ScriptedInput::TapKey(KeyCode::Return);
        Frame();
        EXPECT_EQ(gameLoads, c.game) << c.energy;
        EXPECT_EQ(menuLoads, c.menu) << c.energy;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(API::ENERGY_KEY), c.left);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

class PauseMenuTest : public RunPanelsTest {
protected:
    void SetUp() override {
        RunPanelsTest::SetUp();
        InitPlayerWithAbilities();
        pause = RunScreens::BuildPauseMenu(canvas);
        // The links are set by hand before the first frame, so the menu never runs a frame without
        // its player or the two dialogs that can refuse a pause.
        pause->playerCharacter = player;
        pause->abilitySelectionDialog = levelUp;
        result = RunScreens::BuildGameOverDialog(canvas);
        pause->gameOverDialog = result;
        Frame();
    }
    // Down in one frame, up in the next.
    void Tap(KeyCode key) {
        // The second frame lets the release arrive, so that the next tap of the same key counts as
        // a new press.
        ScriptedInput::TapKey(key);
        Frames(2);
    }
    PauseMenu* pause = nullptr;
    GameOverDialog* result = nullptr;
};

TEST_F(PauseMenuTest, EscapeOrStartPausesAndResumes) {
    Tap(KeyCode::Escape);
    EXPECT_TRUE(pause->IsPause());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(pause->pauseMenu->ActiveInHierarchy());
    Tap(KeyCode::Escape);
    EXPECT_FALSE(pause->IsPause());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(pause->pauseMenu->ActiveInHierarchy());
    // Pressed and released in separate frames, the button must toggle once. A second toggle on
    // release would leave the game running.
    ScriptedInput::PressButton(7);
    Frame();
    ScriptedInput::ReleaseButton(7);
    Frame();
    EXPECT_TRUE(pause->IsPause());
    // Resume is item 0.
    Tap(KeyCode::Return);
    EXPECT_FALSE(pause->IsPause());
}

// An open dialog blocks only the step into pause. Resuming is allowed whatever the dialog says,
// since the player would otherwise be stuck with time stopped.
TEST_F(PauseMenuTest, LevelUpDialogAndResultScreenRefusePauseButNothingStaysStuck) {
    levelUp->Open(true);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(pause->IsPause());
    levelUp->Finish();
    Tap(KeyCode::Escape);
    EXPECT_TRUE(pause->IsPause());
    // The dialog claims to be open while paused: resuming still works.
    levelUp->Open(true);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(pause->IsPause());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    levelUp->Finish();

    engine::Time::SetTimeScale(0);
    result->Open(false, stats, 10, false, player);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(pause->IsPause());
    // The result screen needs time to stay stopped, so a refused pause must leave the scale at 0
    // and not set it to 1 as a resume does.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(pause->pauseMenu->ActiveInHierarchy());
}

TEST_F(PauseMenuTest, MusicKeyTogglesOncePausedOrNot) {
    const float before = engine::AudioListener::Volume();
    Tap(KeyCode::M);
    // A tap lasts two frames. If the key acted in both, the second toggle would undo the first and
    // the volume would be unchanged.
    EXPECT_NE(engine::AudioListener::Volume(), before);
    Tap(KeyCode::Escape);
    Tap(KeyCode::M);
    EXPECT_EQ(engine::AudioListener::Volume(), before);
}

TEST_F(PauseMenuTest, RestartReportsSpendsEnergyAndReloads) {
    run_test::StoreBoosting("W", 5);
    Tap(KeyCode::Escape);
    // One step down from resume, item 0, selects restart.
    Tap(KeyCode::DownArrow);
    // Confirmed here, so that the panel can be read before the load at the frame's end.
    pause->menuButton->OnSelected();
    EXPECT_FALSE(pause->IsPause());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(API::ENERGY_KEY), 0);
    const GameOverData& report = pause->LastReport();
    EXPECT_EQ(report.result, "Restart");
    EXPECT_EQ(report.walletAddress, "W");
    EXPECT_EQ(report.mode, "Normal");
    EXPECT_EQ(report.characterName, "Tester");
    EXPECT_EQ(report.level, 1);
    // A restart says who played and in which mode but carries no figures, so the five numbers add
    // up to 0.
    EXPECT_EQ(report.point + report.playTime + report.monstersKilled + report.damageDealt + report.damageTaken, 0);
    EXPECT_EQ(report.endTime.size(), 28u);
    // The choice is made: a second confirm in this frame does nothing more.
    pause->menuButton->OnSelected();
    // The energy is already 0 and cannot show a second confirm by itself. Under the energy rule
    // such a confirm would find less than 5 and ask for the menu, so menuLoads staying 0 after the
    // frame is the stronger sign.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(API::ENERGY_KEY), 0);
    Frame();
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(menuLoads, 0);
}

TEST_F(PauseMenuTest, QuitGoesToTheMenuAndTheNextRunStartsUnpaused) {
    Tap(KeyCode::Escape);
    Tap(KeyCode::UpArrow);  // wraps to quit
    pause->menuButton->OnSelected();
    EXPECT_FALSE(pause->IsPause());
    EXPECT_EQ(pause->LastReport().result, "Quit");
    Frame();
    EXPECT_EQ(menuLoads, 1);
    // Left paused another way: the next run's pause menu starts unpaused.
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    PauseMenu* other = RunScreens::BuildPauseMenu(canvasObject->GetTransform());
    // The menu load removed the fixture's objects, so canvas and levelUp can no longer be used and
    // this menu gets new ones.
    other->abilitySelectionDialog = engine::GameObject::Create("LevelUp")->AddComponent<TestLevelUpDialog>();
    other->PlayPause();
    EXPECT_TRUE(other->IsPause());
    PauseMenu* next = RunScreens::BuildPauseMenu(canvasObject->GetTransform());
    EXPECT_FALSE(next->IsPause());
    // Building the second menu also ends the pause of the first: the paused state is shared
    // between menus and is reset when one is built.
    EXPECT_FALSE(other->IsPause());
}
