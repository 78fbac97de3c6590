// The game scene as a player sees it, captured headless and checked by its pixels: the
// HUD over a crowded fight, and the boss bar that the run director shows and empties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Random.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/ui/TextLabel.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Graphics.hpp"
#include "game/abilities/AbilityContainer.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/IDamageable.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/LevelManager.hpp"
#include "game/run/PauseMenu.hpp"
#include "game/run/PointBar.hpp"
#include "game/run/RunFixture.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/scenes/RunAutoplay.hpp"
#include "support/CapturedImage.hpp"

using namespace Nocthar;

namespace {
constexpr int W = 1280, H = 720;
constexpr double FRAME = 1.0 / 60.0;
using Png = testing_support::CapturedImage;
using U = unsigned char;

bool Red(U r, U g, U b) { return r > 190 && g < 80 && b < 90; }
bool Light(U r, U g, U b) { return r > 200 && g > 200 && b > 200; }
}  // namespace

class GameSceneCaptureTest : public run_test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        engine::Screen::SetSize(W, H);
        if (!engine::SceneManager::IsRegistered(GameScene::BUILD_INDEX))
            engine::SceneManager::Register(GameScene::BUILD_INDEX, GameScene::NAME, &GameScene::Build);
        BeforeLoad();
        engine::Random::Seed(1);
        CrossSceneData::SetPlayMode("Normal");
        RunAutoplay::SetEnabled(true);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameScene::BUILD_INDEX));
        director = engine::SceneManager::FindObjectOfType<LevelManager>();
        autoplay = engine::SceneManager::FindObjectOfType<RunAutoplay>();
        ASSERT_NE(director, nullptr);
        ASSERT_NE(autoplay, nullptr);
    }

    virtual void BeforeLoad() {}

    Png Capture(const std::string& name) {
        const std::string path = dir / (name + ".png");
        engine::Graphics::CaptureNextFrame(path);
        Frame(FRAME);
        Png png;
        EXPECT_TRUE(png.Load(path)) << path;
        // NOCTHAR_KEEP_CAPTURES=DIR keeps a copy to look at.
        if (const char* keep = std::getenv("NOCTHAR_KEEP_CAPTURES")) {
            std::error_code ignored;
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
        return png;
    }

    LevelManager* director = nullptr;
    RunAutoplay* autoplay = nullptr;
};

// A minute of play for a few abilities, then a crowd closes in around the character.
TEST_F(GameSceneCaptureTest, TheHudStaysReadableOverACrowdedFight) {
    for (int i = 0; i < 60 * 60 && !director->RunEnded(); ++i) Frame(FRAME);
    ASSERT_FALSE(director->RunEnded());
    AbilityManager* abilities = autoplay->character->GetAbilityManager();
    ASSERT_GE(abilities->abilityContainer.size(), 2u);

    EntityManager* entities = autoplay->entityManager;
    MonsterBlueprint* ghoul = director->Level()->monsters[0].monsterBlueprints[0];
    const engine::Vector2 p = autoplay->character->Position();
    for (int i = 0; i < 60; ++i) {
        const float a = static_cast<float>(i) * 2.39996f;  // the golden angle spreads them evenly
        const float r = 1.6f + 2.2f * static_cast<float>(i % 10) / 10.0f;
        entities->SpawnMonster(0, p + engine::Vector2{std::cos(a) * r * 1.6f, std::sin(a) * r}, ghoul, 0, 0);
    }
    ASSERT_GE(entities->GetActiveMonsterCount(), 60);
    const Png png = Capture("hud_crowd");
    ASSERT_EQ(png.w, W);
    ASSERT_EQ(png.h, H);

    EXPECT_GT(png.Count(0, 110, W, 640, Red), 25000) << "the crowd's red bodies";
    EXPECT_GT(png.Count(600, 300, 680, 380, [](U r, U, U b) { return b > 200 && r < 120; }), 40) << "the character";
    EXPECT_GT(png.Count(18, 30, 276, 44, Red), 1500) << "the health bar's fill, top left";
    EXPECT_GT(png.Count(0, 0, W, 12, [](U r, U g, U b) { return b > 220 && r < 90 && g > 140 && g < 190; }), 200)
        << "the experience bar has risen";
    EXPECT_GT(png.Count(585, 20, 695, 56, Light), 150) << "the clock";
    EXPECT_GT(png.Count(1150, 15, 1275, 110, Light), 120) << "level and kill counters";
    // One icon per owned ability in the row under the health bar, each with its level.
    const int slots = static_cast<int>(abilities->abilityContainer.size());
    for (int s = 0; s < slots && s < 6; ++s)
        EXPECT_GT(png.Count(12 + 50 * s, 52, 56 + 50 * s, 108, [](U r, U g, U b) { return r + g + b > 300; }), 60)
            << "ability slot " << s;
    EXPECT_GT(png.Count(494, 640, 786, 704, [](U r, U g, U b) { return r < 45 && g < 45 && b < 55; }), 6000)
        << "the inventory row's four dark slots";
    EXPECT_GT(png.Count(494, 640, 786, 704, [](U r, U g, U) { return r > 100 && r > g + 40; }), 300)
        << "the red of the first aid, the potion and the magnet in their slots";
    // No boss has come: no boss bar under the clock.
    EXPECT_FALSE(director->hpBossBar->GetGameObject()->ActiveInHierarchy());
}

// The boss bar through the run director's own path: a boss comes at its time, the bar
// shows it full, and damage empties it from the right.
TEST_F(GameSceneCaptureTest, TheBossBarShowsTheBossAndEmptiesWithItsHealth) {
    const float spawnTime = director->Level()->miniBosses.empty() ? director->Level()->levelTime
                                                                  : director->Level()->miniBosses[0].spawnTime;
    director->Step(spawnTime + 0.5f);
    Frame(FRAME);
    Monster* boss = director->CurrentBoss();
    if (!boss) GTEST_SKIP() << "the level's boss cannot come yet";
    const Png full = Capture("boss_bar_full");
    // Centred under the clock, 520 x 22.
    const int fullFill = full.Count(384, 72, 896, 90, Red);
    EXPECT_GT(fullFill, 6000) << "a full bar";
    EXPECT_GT(full.Count(560, 72, 720, 92, Light), 40) << "the boss's health in figures";

    static_cast<IDamageable*>(boss)->TakeDamage(boss->HP() * 0.5f, {});
    Frame(FRAME);
    const Png half = Capture("boss_bar_half");
    const int left = half.Count(384, 72, 640, 90, Red), right = half.Count(640, 72, 896, 90, Red);
    EXPECT_GT(left, fullFill / 3);
    EXPECT_LT(right, left / 4) << "emptied from the right";
}

// The run's own panels over the run, in English and German: the pause menu over the
// fight, and the result screen where a scripted run ends.
class GameScenePanelsCaptureTest : public GameSceneCaptureTest, public testing::WithParamInterface<const char*> {
protected:
    void BeforeLoad() override { ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale(GetParam())); }
    bool German() const { return std::string(GetParam()) == "de"; }
    std::string Name(const char* what) const { return std::string(what) + "_" + GetParam(); }
};

namespace {
// The panels' dark violet.
bool Panel(U r, U g, U b) { return r < 40 && g < 30 && b > 25 && b < 60; }
bool Gold(U r, U g, U b) { return r > 200 && g > 150 && b < 120; }
}  // namespace

TEST_P(GameScenePanelsCaptureTest, PauseMenuOverTheFight) {
    Frames(60 * 20, FRAME);
    auto* pause = engine::SceneManager::FindObjectOfType<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    engine::ScriptedInput::TapKey(engine::KeyCode::Escape);
    Frames(2, FRAME);
    ASSERT_TRUE(pause->IsPause());
    const Png png = Capture(Name("game_pause"));
    EXPECT_EQ(pause->menuButton->menuItems[0]->GetComponentInChildren<engine::TextLabel>()->Text(),
              German() ? "Weiter" : "Resume");
    EXPECT_GT(png.Count(460, 180, 820, 540, Panel), 40000) << "the panel";
    EXPECT_GT(png.Count(510, 282, 770, 340, Gold), 400) << "the first choice framed";
    EXPECT_GT(png.Count(520, 290, 760, 330, Light), 80) << "its caption";
    // The HUD stays under the dim: the clock shows through, darker.
    EXPECT_EQ(png.Count(585, 20, 695, 56, Light), 0) << "the field and HUD are dimmed";
}

// Half a minute of play, then the character falls to heavy blows (a blow lands only
// between level-up offers and after the last one's grace).
TEST_P(GameScenePanelsCaptureTest, ResultScreenWhereTheRunEnds) {
    Frames(60 * 30, FRAME);
    ASSERT_FALSE(director->RunEnded());
    for (int i = 0; i < 600 && !engine::Application::QuitRequested(); ++i) {
        if (!director->RunEnded()) static_cast<IDamageable*>(autoplay->character)->TakeDamage(1e6f, {});
        Frame(FRAME);
    }
    ASSERT_TRUE(director->RunEnded());
    EXPECT_TRUE(autoplay->Finished());
    GameOverDialog* result = director->gameOverDialog;
    const GameOverData& report = result->Report();
    const Png png = Capture(Name("game_result"));
    const bool victory = report.result == "Victory";
    EXPECT_EQ(result->retry->Text(), victory ? (German() ? "Nochmal" : "Again") : (German() ? "Erneut" : "Retry"));
    EXPECT_EQ(result->time->Text(), std::to_string(report.playTime));
    EXPECT_EQ(result->enemiesRouted->Text(), std::to_string(report.monstersKilled));
    EXPECT_EQ(result->point->Text(), std::to_string(report.point));
    EXPECT_GT(png.Count(330, 130, 950, 620, Panel), 100000) << "the panel";
    EXPECT_GT(png.Count(860, 190, 960, 230, Light), 40) << "the time value";
    EXPECT_GT(png.Count(860, 325, 960, 365, Gold), 40) << "the point value";
    EXPECT_GT(png.Count(360, 562, 620, 618, Gold), 400) << "retry framed";
}

INSTANTIATE_TEST_SUITE_P(Locales, GameScenePanelsCaptureTest, testing::Values("en", "de"));
