/*
 * Checks the main character's rules for health, armor, movement, looks, levels and death on a
 * character assembled in code. SetUp fills a blueprint, a test may change it or create a dialog,
 * and only then does Make pass on a copy, wire the HUD, body and materials, and call Init. Tests
 * then act on the character and step frames, since the flash, the wipe and the level-ups move on
 * with the frames. Expected numbers are worked out from the blueprint in SetUp, so a change there
 * shifts many of them.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/PointBar.hpp"
#include "game/run/StatsManager.hpp"
#include "support/EngineTest.hpp"

using namespace Nocthar;
using engine::GameObject;
using engine::Vector2;

namespace {
// A dialog that stays open until the test closes it, as a player takes time to choose.
struct HeldDialog : AbilitySelectionDialog {
    int opened = 0;
    // Must be set before the experience is gained; when false, Open leaves the menu closed and the
    // level-up goes straight on.
    bool offerSomething = true;
    void Open(bool failsafe) override {
        ++opened;
        lastFailsafe = failsafe;
        menuOpen = offerSomething;  // nothing to offer: the chest, and closed at once
    }
    // Only clears the flag. The waiting level-up notices on a later frame, so tests step frames
    // after calling it.
    void Choose() { menuOpen = false; }
    bool lastFailsafe = false;
};
}  // namespace

class CharacterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Two separate sprites, so tests can tell by address which walk picture is shown. The
        // blueprint points at them, so they must outlive the character.
        walk[0].SetOwned(std::make_unique<engine::Texture>(32, 32), {0.5f, 0}, 100);
        walk[1].SetOwned(std::make_unique<engine::Texture>(32, 32), {0.5f, 0}, 100);
        blueprint.name = "Tester";
        blueprint.hp = 100;
        blueprint.armor = 0;
        // Together with the acceleration this gives the drag used throughout: 10 / (2 * 2) = 2.5.
        blueprint.movespeed = 2;
        blueprint.luck = 1.2f;
        blueprint.acceleration = 10;
        blueprint.walkSpriteSequence = {&walk[0], &walk[1]};
        blueprint.walkFrameTime = 0.1f;
    }

    // The character as its template builds it, then initialised like the run start.
    MainCharacter* Make(float hpBuff = 0, int armorBuff = 0, float movespeedBuff = 0, float luckBuff = 0) {
        // A copy is stored, so changing the fixture's blueprint after Make does not reach a
        // character that already exists.
        CrossSceneData::SetCharacterBlueprint(blueprint.Copy());
        auto* hud = GameObject::Create("hud");
        health = hud->AddComponent<PointBar>();
        exp = GameObject::Create("exp", hud->GetTransform())->AddComponent<PointBar>();
        level = GameObject::Create("level", hud->GetTransform())->AddComponent<engine::TextLabel>();
        // Shares the hud object with the health bar, and the experience bar and level label hang
        // below it, so destroying that object removes them all.
        stats = hud->AddComponent<StatsManager>();
        abilities = GameObject::Create("abilities")->AddComponent<AbilityManager>();

        auto* go = GameObject::Create("player");
        // The character gets no field for its body, sprite renderer or animator and has to find
        // them on its own object and children. They are therefore in place before it is added.
        rb = go->AddComponent<engine::Rigidbody2D>();
        hitbox = go->AddComponent<engine::BoxCollider2D>();
        hitbox->SetSize({0.3f, 0.4f});
        auto* spriteObject = GameObject::Create("sprite", go->GetTransform());
        renderer = spriteObject->AddComponent<engine::SpriteRenderer>();
        renderer->SetSharedMaterial(&normal);
        spriteObject->AddComponent<SpriteAnimator>();
        indicator = GameObject::Create("look", go->GetTransform())->GetTransform();
        particles = GameObject::Create("particles")->AddComponent<engine::ParticleSystem>();

        auto* c = go->AddComponent<MainCharacter>();
        c->lookIndicator = indicator;
        c->lookIndicatorRadius = 0.5f;
        c->levelText = level;
        c->healthBar = health;
        c->expBar = exp;
        c->meleeHitboxCollider = hitbox;
        c->defaultMaterial = &normal;
        c->hitMaterial = &flash;
        c->deathMaterial = &wipe;
        c->deathParticles = particles;
        // Null unless the test created a dialog before calling Make; levels then rise without
        // waiting for a choice.
        c->abilitySelectionDialog = dialog;
        c->Init(nullptr, abilities, stats, hpBuff, armorBuff, movespeedBuff, luckBuff);
        return c;
    }
    // Compares by the shared material, which stays the same object even when the renderer works on
    // its own copy, as it does during the wipe.
    engine::Material* Shown() const { return renderer->SharedMaterial(); }

    engine::Sprite walk[2];
    CharacterBlueprint blueprint;
    // Only their identity counts here; what they draw is the renderer's.
    engine::Material normal;
    engine::Material flash;
    engine::Material wipe;
    // Filled by Make and replaced on each call, so they refer to the latest character only.
    PointBar* health = nullptr;
    PointBar* exp = nullptr;
    engine::TextLabel* level = nullptr;
    StatsManager* stats = nullptr;
    AbilityManager* abilities = nullptr;
    engine::Rigidbody2D* rb = nullptr;
    engine::BoxCollider2D* hitbox = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    engine::Transform* indicator = nullptr;
    engine::ParticleSystem* particles = nullptr;
    HeldDialog* dialog = nullptr;
};

TEST_F(CharacterTest, InitSetsUpHealthLevelValuesAndSize) {
    // The buffs are added to the blueprint: health 100 - 20 = 80, armor 0 + 1 = 1, speed 2 + 0.5 =
    // 2.5.
    auto* c = Make(-20, 1, 0.5f, -0.24f);
    EXPECT_EQ(c->Blueprint()->name, "Tester");
    EXPECT_FLOAT_EQ(c->CurrentHealth(), 80);
    EXPECT_FLOAT_EQ(health->CurrentPoints(), 80);
    EXPECT_FLOAT_EQ(health->MaxPoints(), 80);
    EXPECT_FLOAT_EQ(exp->MaxPoints(), 5);
    EXPECT_EQ(level->Text(), "lv 1");
    EXPECT_FLOAT_EQ(c->MovementSpeed()->Value(), 2.5f);
    EXPECT_EQ(c->Armor()->Value(), 1);
    // Drag is the acceleration over the squared speed: 10 / 6.25 = 1.6.
    EXPECT_FLOAT_EQ(rb->LinearDrag(), 10 / (2.5f * 2.5f));
    EXPECT_EQ(abilities->MovementSpeedUpgradeablesCount(), 1);
    EXPECT_EQ(abilities->ArmorUpgradeablesCount(), 1);
    // Speed and armor are each registered once, so abilities can upgrade them during the run.
    EXPECT_EQ(abilities->RegisteredUpgradeableValues().Count(), 2);
    EXPECT_FLOAT_EQ(c->Luck(), 1) << "1.2 - 0.24 is floored at 1";
    EXPECT_EQ(renderer->GetSprite(), &walk[0]);
    EXPECT_FLOAT_EQ(renderer->GetTransform()->LocalScale().x, 1) << "a 32-pixel sprite keeps its size";
    EXPECT_EQ(c->Size(), Vector2(0.3f, 0.4f));
    EXPECT_EQ(c->QueryID(), -1);

    c->OnDealDamage().Invoke(12.5f);  // a weapon's hit, forwarded
    EXPECT_FLOAT_EQ(stats->DamageDealt(), 12.5f);
    // The event outlives its listener here. The frame lets the destruction take effect, and the
    // next Invoke must not reach the dead object.
    engine::Destroy(stats->GetGameObject());
    Frame();
    c->OnDealDamage().Invoke(1);  // the run statistics are gone: nobody is called
}

TEST_F(CharacterTest, SpriteOfSixtyFourByThirtyTwoIsHalved) {
    // Replaced before Make, because Init works out the scale. The 64-pixel side decides, 32 / 64 =
    // 0.5, and both axes get the same factor so the picture is not stretched.
    walk[0].SetOwned(std::make_unique<engine::Texture>(64, 32), {0.5f, 0}, 100);
    Make();
    EXPECT_FLOAT_EQ(renderer->GetTransform()->LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(renderer->GetTransform()->LocalScale().y, 0.5f);
}

// A hit takes what is left after armor, but at least 1, or the whole hit if it is smaller than 1.
// With armor 3, a hit of 5 takes 2, a hit of 3 takes 1 instead of 0, and a hit of 0.4 takes 0.4.
TEST_F(CharacterTest, ArmorNeverBlocksAHitCompletely) {
    const struct {
        int armor;
        float hit, taken;
    } cases[] = {{3, 5, 2}, {3, 3, 1}, {3, 0.4f, 0.4f}, {0, 0.5f, 0.5f}, {0, 0, 0}};
    for (const auto& k : cases) {
        // Clears the previous case's objects so each hit lands on a fresh character with full
        // health. Make then refreshes the fixture's pointers.
        engine::Application::Reset();
        blueprint.armor = k.armor;
        auto* c = Make();
        c->TakeDamage(k.hit, {});
        EXPECT_FLOAT_EQ(c->CurrentHealth(), 100 - k.taken) << k.armor << " " << k.hit;
        EXPECT_FLOAT_EQ(health->CurrentPoints(), 100 - k.taken);
        EXPECT_FLOAT_EQ(stats->DamageTaken(), k.taken);
        EXPECT_EQ(Shown(), &flash) << "even a hit of 0 flashes";
    }
}

TEST_F(CharacterTest, HitFlashLastsAFractionAfterTheLastHit) {
    auto* c = Make();
    c->TakeDamage(1, {});
    Frames(6, 0.02);  // 0.12 s
    EXPECT_EQ(Shown(), &flash);
    // Lands 0.12 s into the first flash. If the first flash were left running, it would bring back
    // the normal material in the middle of the second.
    c->TakeDamage(1, {});  // restarts the flash
    Frames(6, 0.02);
    EXPECT_EQ(Shown(), &flash);
    // Now 0.16 s after the second hit, so the flash ends somewhere between 0.12 and 0.16 s.
    Frames(2, 0.02);
    EXPECT_EQ(Shown(), &normal);

    // With the time scale at 0 the 30 frames add no game time, so the flash cannot run out.
    engine::Time::SetTimeScale(0);  // the flash waits in game time
    c->TakeDamage(1, {});
    Frames(30, 0.02);
    EXPECT_EQ(Shown(), &flash);
}

TEST_F(CharacterTest, ThrustSettlesAtSpeedSquaredAndKnockbackScalesWithDrag) {
    auto* c = Make();
    c->Move({1, 0});
    // Speed settles where drag cancels thrust: 10 / 2.5 = 4, the square of the movement speed.
    // Twelve seconds is ample, as each step shrinks the remaining gap by a factor of 1.05.
    Frames(600, 0.02);
    EXPECT_NEAR(c->Velocity().x, 4.0f, 1e-3f) << "movement speed 2 settles at 4 units per second";

    c->Move({});
    Frames(600, 0.02);
    // Knockback is added to the current velocity, so the test compares differences instead of
    // relying on a full stop.
    const Vector2 before = c->Velocity();
    c->Knockback({1, 0});
    // The push is multiplied by the square root of the drag, about 1.58 here, and acts at once
    // without a frame.
    EXPECT_NEAR(c->Velocity().x - before.x, std::sqrt(2.5f), 1e-5f);
    const Vector2 afterPush = c->Velocity();
    // The second argument is the hit's knockback and gets the same scaling: 2 * 1.58 is about
    // 3.16.
    c->TakeDamage(1, {0, 2});
    EXPECT_NEAR(c->Velocity().y - afterPush.y, 2 * std::sqrt(2.5f), 1e-5f);
}

TEST_F(CharacterTest, LookFollowsMovementAndIgnoresZero) {
    auto* c = Make();
    EXPECT_EQ(c->LookDirection(), Vector2(1, 0));
    c->Move({-1, 0});
    c->StartWalkAnimation();
    Frames(3, 0.02);
    EXPECT_EQ(c->LookDirection(), Vector2(-1, 0));
    EXPECT_TRUE(renderer->FlipX());
    // The indicator sits at the look direction times its radius: -1 * 0.5.
    EXPECT_NEAR(indicator->LocalPosition().x, -0.5f, 1e-6f);

    c->Move({});
    Frames(2, 0.02);
    EXPECT_EQ(c->LookDirection(), Vector2(-1, 0)) << "standing still keeps the look";
    // Zero has no direction to show, so the setter keeps the old look.
    c->SetLookDirection({});
    EXPECT_EQ(c->LookDirection(), Vector2(-1, 0));
    c->SetLookDirection({0, 0.5f});  // stored as it came
    Frame(0.02);
    // The look is not normalised, so its length counts: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(indicator->LocalPosition().y, 0.25f, 1e-6f);
    // The sprite is mirrored only for a look to the left; straight up has x = 0 and faces the
    // default way.
    EXPECT_FALSE(renderer->FlipX());
}

TEST_F(CharacterTest, WalkCycleRunsWhileMovingAndRestartsWhenStopped) {
    auto* c = Make();
    auto* animator = renderer->GetGameObject()->GetComponent<SpriteAnimator>();
    c->Move({0, 1});
    c->StartWalkAnimation();
    Frames(6, 0.02);  // 0.12 s: the second frame
    EXPECT_TRUE(animator->Animating());
    EXPECT_EQ(renderer->GetSprite(), &walk[1]);
    c->Move({});
    // The stop is noticed on the next frame, which ends the cycle and puts the first picture back
    // instead of freezing on the second.
    Frame(0.02);
    EXPECT_FALSE(animator->Animating());
    EXPECT_EQ(renderer->GetSprite(), &walk[0]);
}

TEST_F(CharacterTest, HealingIsCappedAtTheBuffedMaximum) {
    // The maximum becomes 100 - 10 = 90. The hit leaves 60, and healing 50 would reach 110 without
    // the cap.
    auto* c = Make(-10);
    c->TakeDamage(30, {});
    c->GainHealth(50);
    EXPECT_FLOAT_EQ(c->CurrentHealth(), 90);
    EXPECT_FLOAT_EQ(health->CurrentPoints(), 90);
}

TEST_F(CharacterTest, LevelsFollowTheGrowingCurve) {
    auto* c = Make();
    // The cumulative experience at which each level ends.
    const struct {
        // Up to level 9 the ends listed are 5 times the squared level, such as 5 * 9 * 9 = 405.
        // Level 10 ends at 503 instead of 500, so that formula must not be carried further.
        int level;
        float end;
    } ends[] = {{1, 5},    {2, 20},    {3, 45},   {4, 80},    {5, 125},  {9, 405},
                {10, 503}, {19, 1970}, {20, 2201}, {29, 5000}, {30, 5395}};
    for (const auto& e : ends) {
        // Stops half a point short of the threshold, then lands exactly on it, which must already
        // raise the level. The first row gains 4.5 and then 0.5. Where the table skips levels,
        // this one gain crosses several thresholds, and a single frame is enough because there is
        // no dialog to wait for.
        c->GainExp(e.end - 0.5f - c->CurrentExp());
        Frame();
        EXPECT_EQ(c->CurrentLevel(), e.level) << e.end;
        c->GainExp(0.5f);
        Frame();
        EXPECT_EQ(c->CurrentLevel(), e.level + 1) << e.end;
        EXPECT_FLOAT_EQ(c->CurrentExp(), e.end);
        EXPECT_FLOAT_EQ(exp->MinPoints(), e.end) << "the bar runs from the last threshold";
        EXPECT_FLOAT_EQ(exp->MaxPoints(), c->NextLevelExp());
    }
    EXPECT_EQ(level->Text(), "lv 31");
}

TEST_F(CharacterTest, AGainOfTwentyFiveLevelsTwiceOneOfferAtATime) {
    // Created before Make, which passes the pointer on to the character.
    dialog = GameObject::Create("dialog")->AddComponent<HeldDialog>();
    auto* c = Make();
    // The gain is split at the thresholds 5 and 20 into parts of 5, 15 and 5. Each threshold
    // raises one level and opens one offer before the next part is added.
    c->GainExp(25);
    Frame();
    EXPECT_EQ(c->CurrentLevel(), 2);
    EXPECT_EQ(dialog->opened, 1);
    EXPECT_TRUE(dialog->lastFailsafe);
    EXPECT_FLOAT_EQ(exp->CurrentPoints(), 5) << "full while the first offer is open";

    c->GainExp(3);  // collected during the offer: waits for every offer before it
    Frames(5);
    EXPECT_EQ(dialog->opened, 1);
    dialog->Choose();
    Frames(2);
    EXPECT_EQ(c->CurrentLevel(), 3);
    EXPECT_EQ(dialog->opened, 2) << "the second offer opens only after the first closed";
    // The bar has moved only as far as the second threshold; the last 5 points and the 3 collected
    // later still wait.
    EXPECT_FLOAT_EQ(c->CurrentExp(), 20);
    dialog->Choose();
    Frames(3);
    // With both offers closed the rest is paid out in order: 20 + 5 + 3 = 28, with nothing lost.
    EXPECT_FLOAT_EQ(c->CurrentExp(), 28);
    EXPECT_FLOAT_EQ(exp->MinPoints(), 20);
    EXPECT_FLOAT_EQ(exp->MaxPoints(), 45);
    EXPECT_FLOAT_EQ(exp->CurrentPoints(), 28);
}

TEST_F(CharacterTest, AnEmptyOfferDoesNotHoldTheLevelUp) {
    dialog = GameObject::Create("dialog")->AddComponent<HeldDialog>();
    dialog->offerSomething = false;
    auto* c = Make();
    c->GainExp(25);
    // Nothing holds the queue when the menu is closed again at once, so both level-ups and the
    // remaining 5 points fit in one frame.
    Frame();
    EXPECT_EQ(c->CurrentLevel(), 3);
    EXPECT_EQ(dialog->opened, 2);
    EXPECT_FLOAT_EQ(c->CurrentExp(), 25);
}

TEST_F(CharacterTest, DeathWipesOnceRaisesOnDeathAndIgnoresLaterHits) {
    auto* c = Make();
    int deaths = 0;
    c->OnDeath().Add([&] { ++deaths; });
    // The old flash must not put the normal material back over the wipe when it ends.
    c->TakeDamage(1, {});  // a flash still running when death comes
    c->TakeDamage(150, {});
    EXPECT_FALSE(c->Alive());
    EXPECT_EQ(Shown(), &wipe);
    EXPECT_TRUE(particles->IsPlaying());
    c->TakeDamage(10, {});
    // Health is not held at 0: 100 - 1 - 150 = -51. The later hit of 10 would have made it -61.
    EXPECT_FLOAT_EQ(c->CurrentHealth(), -51) << "hits after death change nothing";
    c->GainExp(10);
    // Experience is paid out over frames, so these give a wrongly accepted gain the chance to
    // show.
    Frames(2);
    EXPECT_FLOAT_EQ(c->CurrentExp(), 0);

    Frames(16);  // 0.25 s: the flash has ended, the wipe holds
    EXPECT_EQ(Shown(), &wipe);
    // 18 frames have passed since death but the wipe reads 17/64, as its first frame starts from
    // 0. It is read from the renderer's active material, where the running value lives.
    EXPECT_NEAR(renderer->ActiveMaterial()->GetFloat("_Wipe"), 17.0f / 64.0f, 1e-4f);
    // Writing to the shared material would wipe every renderer that uses it.
    EXPECT_FLOAT_EQ(wipe.GetFloat("_Wipe"), 0) << "the shared material is left alone";
    Frames(48);
    EXPECT_FLOAT_EQ(renderer->ActiveMaterial()->GetFloat("_Wipe"), 1);
    EXPECT_EQ(deaths, 0) << "half a second of stillness before the end";
    // Brings the count to 99 frames, just past one second of wipe and half a second of pause at 64
    // frames a second.
    Frames(33);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(static_cast<engine::Component*>(renderer)->Enabled());
    // Almost another second passes, to show that the event is raised once and not on each frame
    // after the end.
    Frames(60);
    EXPECT_EQ(deaths, 1);
}

TEST_F(CharacterTest, MovementSpeedNearZeroIsClampedAtRunTime) {
    auto* c = Make(0, 0, -2);  // a penalty that takes the whole speed
    // The value itself stays 0; only the drag calculation uses the minimum speed. Dividing by 0
    // squared would give infinite drag, which would spread to velocity and position.
    EXPECT_FLOAT_EQ(c->MovementSpeed()->Value(), 0);
    EXPECT_TRUE(std::isfinite(rb->LinearDrag()));
    EXPECT_FLOAT_EQ(rb->LinearDrag(), 10 / (Character::MIN_MOVEMENT_SPEED * Character::MIN_MOVEMENT_SPEED));
    // Knockback depends on the drag as well, so a push is the quickest way for a bad value to
    // reach the body.
    c->TakeDamage(1, {3, 0});
    Frames(10, 0.02);
    EXPECT_TRUE(std::isfinite(c->Velocity().x));
    EXPECT_TRUE(std::isfinite(c->GetTransform()->Position().x));

    // A negative upgrade to nothing, then one back up.
    c->MovementSpeed()->SetValue(-1);
    c->UpdateMoveSpeed();
    EXPECT_TRUE(std::isfinite(rb->LinearDrag()));
    c->MovementSpeed()->SetValue(4);
    // Works the drag out again from the new value: 10 / 16 = 0.625. The earlier negative speed
    // leaves no trace.
    c->UpdateMoveSpeed();
    EXPECT_FLOAT_EQ(rb->LinearDrag(), 10.0f / 16.0f);
}

TEST_F(CharacterTest, UpdateMoveSpeedBeforeInitIsHarmless) {
    CrossSceneData::SetCharacterBlueprint(blueprint.Copy());
    auto* go = GameObject::Create("player");
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    auto* c = go->AddComponent<MainCharacter>();
    // Without Init there is no speed value to work from, so the body's drag must stay at its
    // initial 0.
    c->UpdateMoveSpeed();
    EXPECT_FLOAT_EQ(body->LinearDrag(), 0);
    // After Init, 5 points would be exactly enough for level 2; here they must be ignored without
    // a crash.
    c->GainExp(5);  // no queue yet
    EXPECT_EQ(c->CurrentLevel(), 1);
}

TEST_F(CharacterTest, ContentRefusesAMovementSpeedAtOrNearZero) {
    // Starts from an empty database, since the loop below searches everything Errors() returns.
    engine::AssetDatabase::Clear();
    for (const char* file : {"tests/battle/character_still.json", "tests/battle/character_crawl.json"}) {
        EXPECT_EQ(engine::AssetDatabase::Load<CharacterBlueprint>(file), nullptr) << file;
        bool reported = false;
        // A null result alone could also mean a missing or broken file, so the error must name
        // both this file and the speed rule.
        for (const auto& e : engine::AssetDatabase::Errors())
            if (e.find(file) != std::string::npos && e.find("movespeed: must be at least 0.1") != std::string::npos)
                reported = true;
        EXPECT_TRUE(reported) << file;
    }
    EXPECT_NE(engine::AssetDatabase::Load<CharacterBlueprint>("tests/battle/character_slowest.json"), nullptr)
        << "the slowest speed itself is allowed";
    engine::AssetDatabase::Clear();
}

TEST_F(CharacterTest, InputActionsSteerAtFullThrustAndLookUnscaled) {
    auto* c = Make();
    const struct {
        Vector2 input, stored;
    } cases[] = {{{0.3f, 0}, {1, 0}}, {{0, -0.00002f}, {0, -1}}, {{0.000001f, 0}, {0, 0}}, {{3, 4}, {0.6f, 0.8f}}};
    // Movement keeps only the direction: (3, 4) has length 5 and becomes (0.6, 0.8), and 0.3
    // becomes 1. Input as small as 0.000001 counts as no input, while 0.00002 is already a full
    // push.
    for (const auto& k : cases) {
        engine::InputActionCallbackContext context;
        context.vector = k.input;
        c->SetMoveDirection(context);
        EXPECT_EQ(c->MoveDirection(), k.stored) << k.input.x << " " << k.input.y;
    }
    engine::InputActionCallbackContext look;
    look.vector = {0, 0.5f};
    c->SetLookDirecton(look);
    EXPECT_EQ(c->LookDirection(), Vector2(0, 0.5f));
    // A released stick reports zero, which must not erase the last look.
    look.vector = {};
    c->SetLookDirecton(look);
    EXPECT_EQ(c->LookDirection(), Vector2(0, 0.5f));

    // A faint stick push accelerates like a full one.
    engine::InputActionCallbackContext faint;
    faint.vector = {0.01f, 0};
    c->SetMoveDirection(faint);
    Frame(0.02);
    // One step adds 10 * 0.02 = 0.2, and drag divides it by 1.05, giving about 0.19. A push scaled
    // by the stick would reach only a hundredth of that.
    EXPECT_NEAR(c->Velocity().x, 10 * 0.02f / (1 + 0.02f * 2.5f), 1e-5f);
}
