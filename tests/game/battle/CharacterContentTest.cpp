// The character, its HUD pieces, the joystick and the damage number as content builds
// them, and what a player sees of the character on a frame.
#include <cstdlib>
#include <set>
#include <string>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/battle/DamageText.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/TouchJoystick.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/GameTimer.hpp"
#include "game/run/PointBar.hpp"
#include "game/run/StatsManager.hpp"

using namespace Nocthar;
using engine::AssetDatabase;
using engine::GameObject;
using engine::Template;

namespace {
// Pixels of the frame that are mostly blue (the character's coat), mostly white, and
// anything not background, within a box.
struct Census {
    int blue = 0, white = 0, drawn = 0;
};
// The box is half-open: column x1 and row y1 are left out, so boxes that share an edge never count
// a pixel twice. Red sits in the top byte of a pixel and the lowest byte is ignored. Blue needs
// red below 120 and white needs it above 240, so no pixel counts as both.
Census Count(const engine::Texture& img, int x0, int y0, int x1, int y1) {
    Census c;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = img.Pixel(x, y);
            const int r = p >> 24 & 0xFF, g = p >> 16 & 0xFF, b = p >> 8 & 0xFF;
            if (r + g + b > 30) ++c.drawn;
            if (b > 200 && r < 120) ++c.blue;
            if (r > 240 && g > 240 && b > 240) ++c.white;
        }
    return c;
}
}  // namespace

class CharacterContentTest : public testing_support::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        AssetDatabase::Clear();
    }
    void TearDown() override {
        // Reverses SetUp: the assets go first, while the render fixture is still up.
        AssetDatabase::Clear();
        RenderTest::TearDown();
    }
    // Loads a template, builds it under the parent and returns the wanted component, which may sit
    // on a child. Failures are reported with EXPECT because ASSERT cannot be used in a function
    // that returns a value, so the caller must check for null.
    template <class T>
    T* Place(const char* path, engine::Transform* parent) {
        auto* tmpl = AssetDatabase::Load<Template>(path);
        EXPECT_NE(tmpl, nullptr) << path;
        if (!tmpl) return nullptr;
        GameObject* go = engine::Instantiate(*tmpl, parent);
        T* c = go ? go->GetComponentInChildren<T>(true) : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    // Builds the HUD pieces first and the player last, because the player is then wired to them.
    // Returns null if a piece is missing, so each test asserts on the result before using it or
    // the fixture's pointers.
    MainCharacter* MakePlayer() {
        auto* blueprint = AssetDatabase::Load<CharacterBlueprint>("battle/characters/wanderer.json");
        EXPECT_NE(blueprint, nullptr);
        if (!blueprint) return nullptr;
        // Handed over before the player template is built. It is a copy, so the loaded asset is
        // not the object the run works with.
        CrossSceneData::SetCharacterBlueprint(blueprint->Copy());
        auto* canvas = GameObject::Create("HUD")->AddComponent<engine::Canvas>();
        hud = canvas->GetTransform();
        health = Place<PointBar>("battle/templates/hud_health_bar.json", hud);
        exp = Place<PointBar>("battle/templates/hud_exp_bar.json", hud);
        stats = Place<StatsManager>("battle/templates/hud_stats.json", hud);
        auto* player = Place<MainCharacter>("battle/templates/player.json", nullptr);
        if (!player || !health || !exp || !stats) return nullptr;
        player->healthBar = health;
        player->expBar = exp;
        // The label is found by the name "Level" inside the experience bar's template, so that
        // name is part of the contract between content and this test.
        player->levelText = exp->GetGameObject()->Find("Level")->GetComponent<engine::TextLabel>();
        abilities = GameObject::Create("abilities")->AddComponent<AbilityManager>();
        // The four zeros are the health, armor, speed and luck buffs, so the blueprint's own
        // values stand.
        player->Init(nullptr, abilities, stats, 0, 0, 0, 0);
        return player;
    }

    engine::Transform* hud = nullptr;
    PointBar* health = nullptr;
    PointBar* exp = nullptr;
    StatsManager* stats = nullptr;
    AbilityManager* abilities = nullptr;
};

TEST_F(CharacterContentTest, EveryPieceLoadsAndIsWired) {
    auto* player = MakePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Blueprint()->name, "Wanderer");
    EXPECT_NE(player->CenterTransform(), nullptr);
    EXPECT_NE(player->CollectableCollider(), nullptr);
    EXPECT_TRUE(player->CollectableCollider()->IsTrigger());
    EXPECT_GT(player->Size().x, 0);
    EXPECT_FLOAT_EQ(health->MaxPoints(), 100);
    // The scale brings a sprite to 32 pixels: 32 / 16 = 2.
    EXPECT_EQ(player->GetGameObject()->Find("Sprite")->GetComponent<engine::SpriteRenderer>()->GetTransform()->LocalScale().x, 2)
        << "a 16-pixel sprite shown at 32 pixels' size";

    auto* clock = Place<GameTimer>("battle/templates/hud_clock.json", hud);
    ASSERT_NE(clock, nullptr);
    // 65.4 seconds is one minute and 5.4 seconds; the fraction does not show.
    clock->SetTime(65.4f);
    EXPECT_EQ(clock->GetComponent<engine::TextLabel>()->Text(), "01:05");
    stats->IncrementMonstersKilled();
    EXPECT_EQ(stats->monstersKilledText->Text(), "1");
    ASSERT_NE(stats->coinsGainedText, nullptr);

    auto* joystick = Place<TouchJoystick>("battle/templates/touch_joystick.json", hud);
    ASSERT_NE(joystick, nullptr);
    EXPECT_NE(joystick->joystick, nullptr);
    EXPECT_NE(joystick->joystickBounds, nullptr);
    EXPECT_EQ(joystick->ControlPathInternal(), "<Gamepad>/leftStick");

    auto* number = Place<DamageText>("battle/templates/damage_text.json", nullptr);
    ASSERT_NE(number, nullptr);
    ASSERT_NE(number->Text(), nullptr);
    number->Setup({0, 0}, 42);
    EXPECT_EQ(number->Text()->Text(), "42");

    // Turns every recorded loading error into a failure with its own text. It comes last so that
    // it covers all the templates loaded above.
    for (const auto& e : AssetDatabase::Errors()) ADD_FAILURE() << e;
}

TEST_F(CharacterContentTest, APlayerSeesTheWalkTheFlashAndTheWipe) {
    // 200 x 100 pixels over 2 x 1 units: the character is 50 pixels tall, feet at y 75.
    MakeCamera(0, 0.25f, 0.5f);
    auto* player = MakePlayer();
    ASSERT_NE(player, nullptr);
    Frame();
    if (std::getenv("NOCTHAR_TEST_PNG")) engine::Graphics::WritePng(*Render(), "/tmp/standing.png");
    // At 100 pixels per unit the view spans y -0.25 to 0.75, so the figure fills rows 25 to 75
    // around column 100. The box leaves a margin on each side.
    const Census standing = Count(*Render(), 70, 20, 130, 80);
    EXPECT_GT(standing.blue, 150) << "the blue coat reads at a glance";

    // The walk cycle shows more than one picture within half a second.
    auto* renderer = player->GetGameObject()->Find("Sprite")->GetComponent<engine::SpriteRenderer>();
    std::set<engine::Sprite*> shown;
    // Movement is set before the walk starts, because a frame without movement ends the cycle.
    player->Move({1, 0});
    player->StartWalkAnimation();
    for (int i = 0; i < 32; ++i) {
        Frame();
        shown.insert(renderer->GetSprite());
    }
    // Sprites are told apart by address, so the cycle must show exactly four different ones within
    // the 32 frames.
    EXPECT_EQ(shown.size(), 4u);
    player->Move({});
    Frames(2);
    // The walk carried the character away from the middle. It is put back because the later counts
    // use the same box as the standing one.
    player->GetTransform()->SetPosition({0, 0, 0});
    Frames(2);

    player->TakeDamage(5, {});
    Frame();
    const Census flashed = Count(*Render(), 70, 20, 130, 80);
    EXPECT_EQ(flashed.blue, 0) << "the whole figure turns white";
    // White replaces the coat and the other colours too, so it must cover more pixels than the
    // coat alone did.
    EXPECT_GT(flashed.white, standing.blue);
    Frames(16);
    EXPECT_GT(Count(*Render(), 70, 20, 130, 80).blue, 150) << "and back after the flash";

    // Far more than the 95 health left after the first hit, so this one kills.
    player->TakeDamage(1000, {});
    Frames(32);  // half of the wipe
    auto half = Render();
    if (std::getenv("NOCTHAR_TEST_PNG")) engine::Graphics::WritePng(*half, "/tmp/wipe.png");
    // Row 50 is the middle of the figure, so the two boxes hold its upper and lower halves.
    const Census top = Count(*half, 70, 20, 130, 50), bottom = Count(*half, 70, 50, 130, 80);
    // The division leaves room for a few pixels at the wipe's edge: with 200 blue pixels standing,
    // fewer than 10 may remain.
    EXPECT_LT(top.blue, standing.blue / 20) << "the wipe has taken the upper half";
    EXPECT_GT(bottom.blue, 30) << "the lower half still shows";
    // 112 frames after the fatal hit, past both the wipe and the pause that follows it.
    Frames(80);
    EXPECT_EQ(Count(*Render(), 70, 20, 130, 80).blue, 0) << "gone at the end";
}
