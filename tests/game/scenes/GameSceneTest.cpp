// The game scene: a run starts in the chosen play mode with every panel in place, and
// the executable refuses a play mode or a character it does not know.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Template.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/core/Screen.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/pickups/Health.hpp"
#include "game/battle/pickups/Inventory.hpp"
#include "game/battle/pickups/InventorySlot.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/LevelManager.hpp"
#include "game/run/PauseMenu.hpp"
#include "game/run/RunFixture.hpp"
#include "game/scenes/GameScene.hpp"

using namespace Nocthar;

namespace {
int RunNocthar(const std::string& args) {
    const std::string cmd = std::string(NOCTHAR_TEST_BINARY_DIR) + "/nocthar " + args + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

class GameSceneTest : public run_test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        if (!engine::SceneManager::IsRegistered(GameScene::BUILD_INDEX))
            engine::SceneManager::Register(GameScene::BUILD_INDEX, GameScene::NAME, &GameScene::Build);
    }
};

TEST_F(GameSceneTest, ARunStartsInEachModeWithItsLevelAndPanels) {
    for (const char* mode : GameScene::MODES) {
        CrossSceneData::SetPlayMode(mode);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameScene::BUILD_INDEX));
        auto* director = engine::SceneManager::FindObjectOfType<LevelManager>();
        ASSERT_NE(director, nullptr);
        ASSERT_EQ(director->levelBlueprints.size(), 2u);
        ASSERT_NE(director->levelBlueprints[0], nullptr);
        ASSERT_NE(director->levelBlueprints[1], nullptr);
        EXPECT_EQ(director->Level(), director->levelBlueprints[std::string(mode) == "Hard" ? 1 : 0]) << mode;
        EXPECT_NE(director->gameOverDialog, nullptr);
        EXPECT_NE(director->hpBossBar, nullptr);
        EXPECT_NE(director->notificationDialog, nullptr);
        Frames(300, 1.0 / 60.0);
        EXPECT_NEAR(director->LevelTime(), 5, 0.05) << mode;
        EXPECT_GT(engine::SceneManager::FindObjectOfType<EntityManager>()->GetActiveMonsterCount(), 0) << mode;

        // Escape pauses the run and stops its clock; Escape again resumes it.
        auto* pause = engine::SceneManager::FindObjectOfType<PauseMenu>();
        ASSERT_NE(pause, nullptr);
        engine::ScriptedInput::TapKey(engine::KeyCode::Escape);
        Frames(60, 1.0 / 60.0);
        EXPECT_TRUE(pause->IsPause());
        const float paused = director->LevelTime();
        Frames(60, 1.0 / 60.0);
        EXPECT_EQ(director->LevelTime(), paused);
        engine::ScriptedInput::TapKey(engine::KeyCode::Escape);
        Frames(2, 1.0 / 60.0);
        EXPECT_FALSE(pause->IsPause());
    }
}

TEST_F(GameSceneTest, TheCharactersDeathEndsTheRunWithTheResultScreen) {
    CrossSceneData::SetPlayMode("Normal");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameScene::BUILD_INDEX));
    auto* director = engine::SceneManager::FindObjectOfType<LevelManager>();
    auto* player = engine::SceneManager::FindObjectOfType<MainCharacter>();
    ASSERT_NE(player, nullptr);
    // Standing still with no weapon, the character falls to the crowd.
    for (int i = 0; i < 60 * 120 && !director->RunEnded(); ++i) Frame(1.0 / 60.0);
    ASSERT_TRUE(director->RunEnded());
    EXPECT_TRUE(director->gameOverDialog->WasOpened());
    EXPECT_EQ(director->gameOverDialog->Report().result, "Defeated");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // No pause over the result screen.
    engine::ScriptedInput::TapKey(engine::KeyCode::Escape);
    Frames(2, 1.0 / 60.0);
    EXPECT_FALSE(engine::SceneManager::FindObjectOfType<PauseMenu>()->IsPause());
}

TEST(GameSceneOptionsTest, WrongModeOrCharacterEndsWithCodeTwo) {
    EXPECT_EQ(RunNocthar("--headless --scene game --mode Easy --frames 1"), 2);
    EXPECT_EQ(RunNocthar("--headless --scene game --mode hard --frames 1"), 2);
    EXPECT_EQ(RunNocthar("--headless --scene game --character 7 --frames 1"), 2);
    EXPECT_EQ(RunNocthar("--headless --scene game --character -1 --frames 1"), 2);
    EXPECT_EQ(RunNocthar("--headless --scene game --mode Cursed --character 0 --frames 30"), 0);
}

// A level-up offer that comes up under the pause menu (the pause and the level-up in
// one frame): the keys belong to the pause menu until the resume, then the offer is
// answered with game time still stopped, and the run goes on.
TEST_F(GameSceneTest, AnOfferUnderThePauseWaitsForTheResumeAndKeepsTimeStopped) {
    CrossSceneData::SetPlayMode("Normal");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameScene::BUILD_INDEX));
    Frames(30, 1.0 / 60.0);
    auto* pause = engine::SceneManager::FindObjectOfType<PauseMenu>();
    auto* director = engine::SceneManager::FindObjectOfType<LevelManager>();
    AbilitySelectionDialog* dialog = director->abilitySelectionDialog;
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->pauseMenu, pause);

    engine::ScriptedInput::TapKey(engine::KeyCode::Escape);
    Frames(2, 1.0 / 60.0);
    ASSERT_TRUE(pause->IsPause());
    dialog->Open(true);
    Frames(3, 1.0 / 60.0);
    ASSERT_TRUE(dialog->MenuOpen());
    ASSERT_FALSE(dialog->DisplayedAbilities().empty());
    Ability* first = dialog->DisplayedAbilities()[0];
    const int32_t level = first->Level();

    // Paused: neither a card's key, the arrows nor the redraw reach the dialog.
    for (engine::KeyCode key : {engine::KeyCode::Alpha1, engine::KeyCode::RightArrow, engine::KeyCode::R}) {
        engine::ScriptedInput::TapKey(key);
        Frames(2, 1.0 / 60.0);
    }
    EXPECT_TRUE(dialog->MenuOpen());
    EXPECT_EQ(first->Level(), level);
    EXPECT_EQ(dialog->CurrentIndex(), 0);
    EXPECT_FALSE(dialog->HasRefreshed());

    // Resumed: the offer still stops game time, and its key now picks.
    engine::ScriptedInput::TapKey(engine::KeyCode::Escape);
    Frames(2, 1.0 / 60.0);
    EXPECT_FALSE(pause->IsPause());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const float stopped = director->LevelTime();
    Frames(10, 1.0 / 60.0);
    EXPECT_EQ(director->LevelTime(), stopped);
    // Escape over the open offer is refused.
    engine::ScriptedInput::TapKey(engine::KeyCode::Escape);
    Frames(2, 1.0 / 60.0);
    EXPECT_FALSE(pause->IsPause());

    engine::ScriptedInput::TapKey(engine::KeyCode::Alpha1);
    Frames(2, 1.0 / 60.0);
    EXPECT_FALSE(dialog->MenuOpen());
    EXPECT_TRUE(first->Owned());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Frames(30, 1.0 / 60.0);
    EXPECT_GT(director->LevelTime(), stopped);
    // And the pause opens again.
    engine::ScriptedInput::TapKey(engine::KeyCode::Escape);
    Frames(2, 1.0 / 60.0);
    EXPECT_TRUE(pause->IsPause());
}

// What the run stores in the inventory row is the player's to use: a click on the slot
// at any time, its number key only while the field runs (in the level-up dialog the
// same keys pick cards).
TEST_F(GameSceneTest, TheInventorysItemsAreUsedByAClickOnTheirSlotOrTheirKey) {
    engine::Screen::SetSize(1280, 720);
    CrossSceneData::SetPlayMode("Normal");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameScene::BUILD_INDEX));
    Frames(2, 1.0 / 60.0);
    auto* character = engine::SceneManager::FindObjectOfType<MainCharacter>();
    auto* entities = engine::SceneManager::FindObjectOfType<EntityManager>();
    auto* director = engine::SceneManager::FindObjectOfType<LevelManager>();
    Inventory* inventory = entities->GetInventory();
    ASSERT_NE(inventory, nullptr);
    ASSERT_FALSE(inventory->InventorySlots().empty());
    InventorySlot* slot = inventory->InventorySlots()[0];
    auto* firstAid = engine::AssetDatabase::Load<engine::Template>("battle/templates/health.json");
    ASSERT_NE(firstAid, nullptr);
    const auto store = [&] {
        auto* item = engine::Instantiate(*firstAid)->GetComponent<Health>();
        item->Init(entities, character);
        item->Setup(false, true);
        ASSERT_EQ(inventory->AddItem(item), slot);
    };
    static_cast<IDamageable*>(character)->TakeDamage(80, {});
    const float hurt = character->CurrentHealth();
    ASSERT_LT(hurt, character->MaxHealth() - 60);

    store();
    const engine::Vector2 at = slot->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    engine::ScriptedInput::SetPointer(-1, at, true);
    Frames(1, 1.0 / 60.0);
    engine::ScriptedInput::SetPointer(-1, at, false);
    Frames(2, 1.0 / 60.0);
    EXPECT_EQ(slot->StoredCount(), 0);
    EXPECT_NEAR(character->CurrentHealth(), hurt + 30, 1e-3f) << "the click used the first aid";

    store();
    engine::ScriptedInput::PressKey(engine::KeyCode::Alpha1);
    Frames(1, 1.0 / 60.0);
    engine::ScriptedInput::ReleaseKey(engine::KeyCode::Alpha1);
    Frames(1, 1.0 / 60.0);
    EXPECT_EQ(slot->StoredCount(), 0);
    EXPECT_NEAR(character->CurrentHealth(), hurt + 60, 1e-3f) << "the key used the first aid";

    // Under an open offer the key is the first card's, not the item's.
    store();
    director->abilitySelectionDialog->Open(true);
    Frames(3, 1.0 / 60.0);
    ASSERT_TRUE(director->abilitySelectionDialog->MenuOpen());
    engine::ScriptedInput::PressKey(engine::KeyCode::Alpha1);
    Frames(1, 1.0 / 60.0);
    engine::ScriptedInput::ReleaseKey(engine::KeyCode::Alpha1);
    Frames(1, 1.0 / 60.0);
    EXPECT_FALSE(director->abilitySelectionDialog->MenuOpen());
    EXPECT_EQ(slot->StoredCount(), 1);
}
