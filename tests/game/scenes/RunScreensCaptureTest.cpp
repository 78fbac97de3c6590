// The pause menu and the result screen as a player sees them, in English and German:
// captured headless as PNG and checked by their pixels and captions.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Screen.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/BattleTestSupport.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/PauseMenu.hpp"
#include "game/run/RunFixture.hpp"
#include "game/scenes/RunScreens.hpp"

#include "support/CapturedImage.hpp"
using namespace Nocthar;

namespace {
// The canvas takes this size as its reference resolution too and matches by height, so its scale
// is 720 / 720 = 1 and the pixel boxes counted in the tests are also canvas units.
constexpr int W = 1280, H = 720;

using Png = testing_support::CapturedImage;

// Gold needs blue below 120 and Light needs it above 180, so no pixel counts as both and a gold
// frame can't pass for a caption's letters.
bool Gold(int r, int g, int b) { return r > 200 && g > 150 && b < 120; }
bool Light(int r, int g, int b) { return r > 180 && g > 180 && b > 180; }
// The panel's dark violet.
bool Panel(int r, int g, int b) { return r < 40 && g < 30 && b > 25 && b < 60; }

// A level-up dialog that does nothing when opened, so that the pause menu can be given one without
// a panel of its own getting into the picture.
struct LevelUp : AbilitySelectionDialog {
    void Open(bool) override {}
};
// The variable is there only so that its initialiser makes the registering call; nothing reads it.
[[maybe_unused]] const bool registered = engine::ComponentRegistry::Add<LevelUp>("CaptureLevelUp");
}  // namespace

// Each test runs once per locale. SetUp selects the language and makes the canvas, then the test
// body builds its screen under hud, so the captions are made with the locale already chosen.
class RunScreensCaptureTest : public battle_test::BattleTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        run_test::PointAtTestFiles(dir);
        engine::Screen::SetSize(W, H);
        // A failure here ends SetUp with hud still null; GoogleTest then skips the test body, so
        // nothing is built on it.
        ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale(GetParam()));
        Frame();
        CrossSceneData::SetPlayMode("Hard");
        auto* go = engine::GameObject::Create("HUD");
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
        canvas->SetReferenceResolution({W, H});
        canvas->SetMatchWidthOrHeight(1);
        hud = go->GetTransform();
    }

    // The capture is requested first and the frame run after it, since it is that frame which
    // writes the file. The locale is part of the name, as in pause_de.png, so the two languages
    // don't overwrite each other.
    Png Capture(const std::string& name) {
        const std::string path = dir / (name + "_" + GetParam() + ".png");
        engine::Graphics::CaptureNextFrame(path);
        Frame();
        Png png;
        EXPECT_TRUE(png.Load(path)) << path;
        // NOCTHAR_KEEP_CAPTURES=DIR keeps a copy to look at.
        if (const char* keep = std::getenv("NOCTHAR_KEEP_CAPTURES")) {
            // With an error code the copy doesn't throw, so a missing or unwritable directory
            // leaves the test's outcome alone.
            std::error_code ignored;
            std::filesystem::copy_file(path, std::filesystem::path(keep) / std::filesystem::path(path).filename(),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
        return png;
    }

    // The parameter is a C string; wrapping it compares the letters rather than the pointers.
    bool German() const { return std::string(GetParam()) == "de"; }

    testing_support::TempDir dir;
    engine::Transform* hud = nullptr;
};

TEST_P(RunScreensCaptureTest, PauseMenuShowsItsThreeChoicesOverTheDimmedField) {
    PauseMenu* pause = RunScreens::BuildPauseMenu(hud);
    pause->abilitySelectionDialog = engine::GameObject::Create("LevelUp")->AddComponent<LevelUp>();
    Frame();
    pause->PlayPause();
    ASSERT_TRUE(pause->IsPause());
    const Png png = Capture("pause");
    ASSERT_EQ(png.w, W);
    ASSERT_EQ(png.h, H);

    // Comparing whole lists checks the number and order of the choices as well as their wording.
    std::vector<std::string> captions;
    for (engine::GameObject* item : pause->menuButton->menuItems)
        captions.push_back(item->GetComponentInChildren<engine::TextLabel>()->Text());
    const std::vector<std::string> expected =
        German() ? std::vector<std::string>{"Weiter", "Neustart", "Beenden"} : std::vector<std::string>{"Resume", "Restart", "Quit"};
    EXPECT_EQ(captions, expected);

    // The box in the middle, its title in gold, the first choice framed in gold, and
    // the captions' letters.
    EXPECT_GT(png.Count(460, 180, 820, 540, Panel), 40000);
    EXPECT_GT(png.Count(500, 195, 780, 255, Gold), 200) << "title";
    EXPECT_GT(png.Count(510, 282, 770, 340, Gold), 400) << "highlight of the first choice";
    // This box lies 8 to 10 pixels inside the highlight's box, and Light leaves out whatever gold
    // still falls in it.
    EXPECT_GT(png.Count(520, 290, 760, 330, Light), 80) << "caption of the first choice";
    EXPECT_GT(png.Count(520, 435, 760, 480, Light), 60) << "caption of the last choice";
    // The field around the box is dimmed, not the panel's colour.
    EXPECT_EQ(png.Count(0, 0, 300, 720, Panel), 0);
}

TEST_P(RunScreensCaptureTest, ResultScreenShowsHeadlineStatisticsAndChoices) {
    // The sprite is in place before Init, for the character's picture that is counted below.
    player->Blueprint()->walkSpriteSequence = {engine::AssetDatabase::Load<engine::Sprite>("battle/sprites/player_walk0.json")};
    player->Init(nullptr, nullptr, stats, 0, 0, 0, 0);
    for (int i = 0; i < 321; ++i) stats->IncrementMonstersKilled();
    stats->IncreaseDamageDealt(12345.5f);
    GameOverDialog* dialog = RunScreens::BuildGameOverDialog(hud);
    Frame();
    dialog->Open(true, stats, 412.6f, true, player);
    const Png png = Capture("result");

    EXPECT_EQ(dialog->retry->Text(), German() ? "Nochmal" : "Again");
    // 412.6 seconds must be rounded, as cutting off the fraction would show 412; likewise 12345.5
    // damage must show as 12346.
    EXPECT_EQ(dialog->time->Text(), "413");
    EXPECT_EQ(dialog->enemiesRouted->Text(), "321");
    EXPECT_EQ(dialog->damageDealt->Text(), "12346");
    // (2 x (90000 + 12346) + 120 x 321) / 100 + 4000
    EXPECT_EQ(dialog->point->Text(), "6432");
    // The mode set in SetUp is expected as it stands in both languages, unlike the button
    // captions.
    EXPECT_EQ(dialog->mode->Text(), "Hard");

    // The victory headline (gold crown) at the top of the panel.
    EXPECT_GT(png.Count(590, 22, 690, 118, Gold), 1500) << "headline";
    // The character's picture on the left.
    EXPECT_GT(png.Count(326, 186, 454, 314, [](int r, int g, int b) { return !Panel(r, g, b) && r + g + b > 60; }),
              300)
        << "character";
    // Statistic values on the right, the point in gold.
    EXPECT_GT(png.Count(860, 190, 960, 230, Light), 60) << "time value";
    EXPECT_GT(png.Count(860, 325, 960, 365, Gold), 60) << "point value";
    // The captions are told by a violet tint: green must be below red, which white or grey
    // letters, with equal channels, don't meet.
    EXPECT_GT(png.Count(510, 190, 700, 365, [](int r, int g, int b) { return r > 150 && b > 180 && g < r; }), 200)
        << "statistic captions";
    // Two choices at the bottom, the first framed in gold.
    EXPECT_GT(png.Count(360, 562, 620, 618, Gold), 400) << "highlight of retry";
    EXPECT_GT(png.Count(670, 570, 910, 610, Light), 60) << "caption of menu";
}

INSTANTIATE_TEST_SUITE_P(Locales, RunScreensCaptureTest, testing::Values("en", "de"));
