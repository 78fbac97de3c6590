// The blades: content, cadence of the cooldown loop, where the blade is during a thrust
// and a slash, one hit per object per attack, the dagger's bleed ticks, and nothing
// left calling a dagger once it is destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "AbilityTestSupport.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/weapons/DaggerAbility.hpp"
#include "game/abilities/weapons/FixedDirectionStabAbility.hpp"
#include "game/abilities/weapons/SlashAbility.hpp"
#include "game/abilities/weapons/StabAbility.hpp"

using namespace Nocthar;

namespace {
// Checks the four blade weapons, first as content and then as small weapons built from JSON with
// round numbers, so that each blade position, hit and tick can be worked out by hand. Make builds
// such a weapon and puts it in use; StandingMonster sets up a target that stays put; the tests
// then run frames of fixed length and compare blade, health and damage count with the expected
// values. The frame counts are part of the expectations, so an added frame shifts the later ones.
const char* const WEAPONS[] = {"stab", "dagger", "fixed_stab", "slash"};
// Four frames make 0.25 s and sixteen make 1 s, which is how the frame counts below are reached.
constexpr float DT = 1.0f / 16;  // exact in binary: clocks land on their periods
}  // namespace

// Shares one fixed look direction and a damage tally among the tests. Weapons from Make are driven
// directly, without StartRun; only the test of the destroyed dagger goes through a full run.
class MeleeWeaponsTest : public ability_test::AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        InitManager();
        // Facing along +x at length 1 lets a thrust be checked by the blade's x alone, with y
        // staying 0.
        player->SetLookDirection({1, 0});
        player->OnDealDamage().AddOwned(player, [this](float d) {
            ++dealt;
            dealtSum += d;
        });
    }

    // A weapon of one kind made here; the blade is a 1 x 0.25 sprite scaled by bladeScale.
    template <class W>
    W* Make(const std::string& kind, const std::string& fields, float bladeScale = 0.5f) {
        // The fields text is pasted in as raw JSON between a comma and the closing brace, so it
        // must hold at least one field and must not end in a comma. The blade child is found
        // through the reference "#Blade", so both names have to change together.
        auto t = engine::Template::FromJson(
            R"({"type": "Template", "root": {"name": "W", "active": false, "components": [{"type": ")" + kind +
            R"(", "targetLayer": ["MonsterHitbox"], "weaponSpriteRenderer": "#Blade", )" + fields +
            R"(}], "children": [{"name": "Blade", "scale": [)" + std::to_string(bladeScale) +
            R"(, 1, 1], "components": [{"type": "SpriteRenderer", "sprite": "abilities/sprites/stab_blade.json"}]}]}})");
        EXPECT_TRUE(t) << kind << " " << fields;
        if (!t) return nullptr;
        auto* w = engine::Instantiate(*t)->GetComponent<W>();
        // The fixture keeps the template alive for the whole test. Moving the pointer does not
        // move the template itself.
        made.push_back(std::move(t));
        // Init hands over the managers and the player before Select puts the weapon in use; the
        // first attack then comes on the next frame.
        w->Init(abilities, manager, player);
        w->Select();
        return w;
    }
    // Gives bare JSON fields without braces, ready for more to be added after a comma. Knockback
    // is 0 so that a hit does not push a monster away from where the test expects it.
    static std::string Values(float damage, float cooldown) {
        return R"("damage": {"value": )" + std::to_string(damage) + R"(}, "knockback": {"value": 0}, "cooldown": {"value": )" +
               std::to_string(cooldown) + "}";
    }
    static engine::Vector3 BladeAt(MeleeAbility* w) { return w->WeaponSprite()->GetTransform()->Position(); }
    // The qualified call reads the component's own enabled flag and bypasses any override, so this
    // tells whether the sprite is switched on, not whether its object is active.
    static bool Shown(MeleeAbility* w) { return w->WeaponSprite()->engine::Component::Enabled(); }

    // A monster that stands where it is put (it cannot walk), with plenty of health.
    Monster* StandingMonster(engine::Vector2 at, float hp = 100) {
        // The shared blueprint has to be changed before Spawn. The frame run afterwards also moves
        // on any weapon that already exists, so monsters are mostly placed before the weapon is
        // made.
        melee.hp = hp;
        melee.movespeed = 0;
        Monster* m = Spawn(MELEE, at);
        Frame(DT);  // into the physics world
        return m;
    }

    int dealt = 0;
    float dealtSum = 0;
    std::vector<std::unique_ptr<engine::Template>> made;
};

TEST_F(MeleeWeaponsTest, EveryBladeLoadsWithIconNameDescriptionSoundAndStepsInBothLanguages) {
    for (const char* locale : {"en", "de"}) {
        ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale(locale));
        engine::LocalizationSettings::Update();
        for (const char* name : WEAPONS) {
            auto* t = Content(std::string("abilities/weapons/") + name + ".json");
            ASSERT_NE(t, nullptr);
            engine::GameObject* go = engine::Instantiate(*t);
            auto* w = go->GetComponent<MeleeAbility>();
            ASSERT_NE(w, nullptr) << name;
            EXPECT_FALSE(go->ActiveSelf()) << name;
            EXPECT_NE(w->Image(), nullptr) << name;
            EXPECT_NE(w->SelectSound(), nullptr) << name;
            EXPECT_NE(w->WeaponSprite(), nullptr) << name;
            EXPECT_EQ(w->Name().find(" Name"), std::string::npos) << name << ": " << w->Name();
            EXPECT_FALSE(w->Description().empty()) << name;
            // The maximum level is read after Init, once the weapon has its managers; content with
            // no upgrade steps would fail here.
            w->Init(abilities, manager, player);
            EXPECT_GT(w->MaxLevel(), 1) << name;
        }
    }
    auto* level = engine::AssetDatabase::Load<LevelBlueprint>("battle/level.json");
    ASSERT_NE(level, nullptr);
    for (const char* name : WEAPONS) {
        bool listed = false;
        // Compared by address, so this relies on both loads giving the same template object for
        // one path.
        for (engine::Template* t : level->abilityPrefabs)
            listed = listed || t == Content(std::string("abilities/weapons/") + name + ".json");
        EXPECT_TRUE(listed) << name;
    }
}

// Each case breaks one value and expects both a null template and a log line naming that value's
// path. In the upgrade case the base cooldown of 1 is valid and only the step is wrong. In the
// last case the message names scaleInTime, which the JSON leaves at its default, because a slash
// of 0.1 s is too short for it.
TEST_F(MeleeWeaponsTest, PeriodsAndLengthsOfZeroOrLessAreRefusedAtLoad) {
    struct Case {
        const char* kind;
        std::string fields;
        const char* field;
    } cases[] = {
        {"StabAbility", Values(1, 0) + R"(, "stabTime": 0.2)", "cooldown.value"},
        {"StabAbility", Values(1, -1) + R"(, "stabTime": 0.2)", "cooldown.value"},
        {"StabAbility", R"("cooldown": {"value": 1, "upgrades": [-1]}, "stabTime": 0.2)", "cooldown.upgrades[0]"},
        {"StabAbility", Values(1, 1) + R"(, "stabTime": 0)", "stabTime"},
        {"DaggerAbility", Values(1, 1) + R"(, "stabTime": 0.2, "bleedRate": {"value": 0})", "bleedRate.value"},
        {"SlashAbility", Values(1, 1) + R"(, "slashTime": 0)", "slashTime"},
        {"SlashAbility", Values(1, 1) + R"(, "slashTime": 0.1)", "scaleInTime"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message left by an earlier one cannot satisfy the search
        // below.
        log.Clear();
        auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": "X", "components": [{"type": ")" +
                                            std::string(c.kind) + R"(", )" + c.fields + "}]}}");
        EXPECT_EQ(t, nullptr) << c.kind << " " << c.fields;
        std::string all;
        for (const auto& e : log.Entries()) all += e.text + "\n";
        EXPECT_NE(all.find(std::string(c.field) + ": "), std::string::npos) << c.field << ": " << all;
    }
}

TEST_F(MeleeWeaponsTest, StabThrustsFromItsOffsetAndIsChargedToTheCooldown) {
    // Blade 0.5 long, offset 0.5, distance 1 over 0.25 s: centre at 0.75 + 4 t.
    auto* stab = Make<StabAbility>("StabAbility", Values(1, 1) + R"(, "stabOffset": 0.5, "stabDistance": 1, "stabTime": 0.25)");
    ASSERT_NE(stab, nullptr);
    EXPECT_FALSE(Shown(stab));
    // Only x is scaled: the 1 x 0.25 sprite becomes 0.5 x 0.25.
    EXPECT_NEAR(stab->WeaponSize().x, 0.5f, 1e-4f);
    EXPECT_NEAR(stab->WeaponSize().y, 0.25f, 1e-4f);

    Frame(DT);  // primed: attacks on the first active frame
    EXPECT_TRUE(Shown(stab));
    // The blade's near end starts at the offset, so its centre is at 0.5 plus half its length,
    // 0.25. Each further frame adds 4 / 16 = 0.25.
    EXPECT_NEAR(BladeAt(stab).x, 0.75f, 1e-4f);
    EXPECT_NEAR(BladeAt(stab).y, 0, 1e-4f);
    // The thrust time is taken off the clock at the start. After frame n it reads n / 16 - 0.25,
    // here -0.1875, and reaches the cooldown of 1 at n = 20.
    EXPECT_FLOAT_EQ(stab->TimeSinceLastAttack(), DT - 0.25f);
    Frame(DT);
    EXPECT_NEAR(BladeAt(stab).x, 1.0f, 1e-4f);
    Frame(DT);
    EXPECT_NEAR(BladeAt(stab).x, 1.25f, 1e-4f);
    Frame(DT);
    EXPECT_NEAR(BladeAt(stab).x, 1.5f, 1e-4f);  // the last thrust frame, short of 1.75
    // Retract: 0.25 s, then hidden; the next thrust a full cooldown after the first ended.
    Frames(5, DT);
    EXPECT_FALSE(Shown(stab));
    int frames = 0;
    // Nine frames have run by now: one, three and five. The limit of 100 ends the loop if the
    // blade never shows again.
    while (!Shown(stab) && frames < 100) {
        Frame(DT);
        ++frames;
    }
    EXPECT_EQ(frames, 20 - 9);  // 1 + 0.25 s after the first frame's start = frame 20
}

TEST_F(MeleeWeaponsTest, AShorterLookShortensTheReachAndTheFixedStabOnlyGoesSideways) {
    player->SetLookDirection({0.5f, 0});
    auto* stab = Make<StabAbility>("StabAbility", Values(1, 10) + R"(, "stabOffset": 0.5, "stabDistance": 1, "stabTime": 0.25)");
    Frame(DT);
    // The look's length scales the whole distance to the centre: 0.75 * 0.5 = 0.375.
    EXPECT_NEAR(BladeAt(stab).x, 0.375f, 1e-4f);

    // A look with x of zero or less sends this blade left, and only a positive x sends it right.
    // The look's length does not count here: -0.3 still gives the full 0.75.
    for (engine::Vector2 look : {engine::Vector2{0, 1}, engine::Vector2{0, -1}, engine::Vector2{-0.3f, 0.7f}}) {
        player->SetLookDirection(look);
        auto* side = Make<FixedDirectionStabAbility>("FixedDirectionStabAbility",
                                                      Values(1, 10) + R"(, "stabOffset": 0.5, "stabDistance": 1, "stabTime": 0.25)");
        Frame(DT);
        EXPECT_NEAR(BladeAt(side).x, -0.75f, 1e-4f) << look.x << "," << look.y;
        EXPECT_NEAR(BladeAt(side).y, 0, 1e-4f);
        engine::Destroy(side->GetGameObject());
    }
    player->SetLookDirection({0.2f, 1});
    auto* right = Make<FixedDirectionStabAbility>("FixedDirectionStabAbility",
                                                   Values(1, 10) + R"(, "stabOffset": 0.5, "stabDistance": 1, "stabTime": 0.25)");
    Frame(DT);
    EXPECT_NEAR(BladeAt(right).x, 0.75f, 1e-4f);
}

// The blade is 1.5 long, so its centre starts at 0.5 + 0.75 = 1.25 and it covers x from 0.5 to
// 2.0. On the last thrust frame it covers 1.25 to 2.75, which is when it gets to the monster at
// 2.6.
TEST_F(MeleeWeaponsTest, AMonsterInTheBoxForTheWholeThrustIsHitOnceAndOneEnteringLaterIsHitThen) {
    Monster* inside = StandingMonster({1.2f, 0});
    auto* stab = Make<StabAbility>("StabAbility", Values(3, 10) + R"(, "stabOffset": 0.5, "stabDistance": 1, "stabTime": 0.25)",
                                   1.5f);
    ASSERT_NE(stab, nullptr);
    Frames(4, DT);
    EXPECT_FLOAT_EQ(inside->HP(), 97);
    EXPECT_EQ(dealt, 1);
    EXPECT_FLOAT_EQ(dealtSum, 3);

    // A second monster where only the end of the thrust reaches.
    Frames(20, DT);
    Monster* late = StandingMonster({2.6f, 0});
    const float insideBefore = inside->HP();
    dealt = 0;
    // 25 frames have run so far. The second attack falls on frame 164, where 164 / 16 - 0.25 = 10,
    // and a third would come long after frame 225, so these frames hold exactly one attack.
    Frames(200, DT);  // the next attack (cooldown 10)
    EXPECT_FLOAT_EQ(late->HP(), 97);
    EXPECT_FLOAT_EQ(inside->HP(), insideBefore - 3);
    EXPECT_EQ(dealt, 2);
}

// The number of ticks is duration times rate, rounded with halves going to the even number: 1.25 *
// 2 = 2.5 gives 2 and 1.75 * 2 = 3.5 gives 4, while 0.2 * 2 = 0.4 gives none. The cooldown of 100
// keeps a second stab out of the count.
TEST_F(MeleeWeaponsTest, DaggerBleedTicksAtItsRateForItsRoundedDuration) {
    struct Case {
        float duration;
        int ticks;
    } cases[] = {{2.5f, 5}, {1.25f, 2}, {1.75f, 4}, {0.2f, 0}};
    for (const Case& c : cases) {
        Monster* m = StandingMonster({1.0f, 0});
        auto* dagger = Make<DaggerAbility>(
            "DaggerAbility", Values(1, 100) + R"(, "stabOffset": 0.2, "stabDistance": 0.5, "stabTime": 0.25,
                "bleedDamage": {"value": 0.5}, "bleedRate": {"value": 2}, "bleedDuration": {"value": )" +
                                 std::to_string(c.duration) + "}",
            1.5f);
        ASSERT_NE(dagger, nullptr);
        dealt = 0;
        Frame(DT);  // the stab's hit
        EXPECT_EQ(dealt, 1);
        // Ticks at 0.5 s, 1.0 s, ... after the hit.
        Frames(7, DT);
        // Seven frames are 0.4375 s, just short of the first tick; the next frame reaches 0.5 s.
        EXPECT_EQ(dealt, 1 + std::min(c.ticks, 0)) << c.duration;
        Frame(DT);
        EXPECT_EQ(dealt, 1 + std::min(c.ticks, 1)) << c.duration;
        // Five more seconds, well past the longest bleed of 2.5 s, so a tick too many would show
        // as well.
        Frames(80, DT);
        EXPECT_EQ(dealt, 1 + c.ticks) << c.duration;
        EXPECT_FLOAT_EQ(m->HP(), 100 - 1 - 0.5f * static_cast<float>(c.ticks)) << c.duration;
        engine::Destroy(dagger->GetGameObject());
        // Dagger and monster are both removed before the next case, which puts a new monster on
        // the same spot.
        m->TakeDamage(1000, {0, 0});
        Frames(64, DT);
    }
}

TEST_F(MeleeWeaponsTest, BleedsStopAtTheMonstersDeathAndWithTheDestroyedDagger) {
    Monster* dying = StandingMonster({0.6f, 0}, 1000);
    Monster* bleeding = StandingMonster({1.2f, 0}, 1000);
    ability_test::AbilityTest::StartRun({Content("abilities/weapons/dagger.json")}, {});
    auto* dagger = Find<DaggerAbility>("Bleeding Dagger");
    ASSERT_NE(dagger, nullptr);
    ASSERT_TRUE(dagger->Owned());
    Frames(4, DT);
    ASSERT_LT(bleeding->HP(), 1000);
    ASSERT_LT(dying->HP(), 1000);
    // Shows that the dagger is listening for this monster's death; without it the zero counts
    // below would prove nothing.
    ASSERT_GT(dying->OnKilled().Count(), 0);

    // Killed mid-bleed: the death sequence runs the dagger's listener, which the
    // monster then drops.
    dying->TakeDamage(10000, {0, 0});
    Frames(32, DT);
    EXPECT_EQ(dying->OnKilled().Count(), 0);

    // The run's end destroys the dagger: its bleeds end and the monster's death
    // calls nothing of it.
    abilities->DestroyActiveAbilities();
    Frame(DT);
    // Health is read after the frame that follows the destruction, so whatever that frame still
    // does is not held against the four seconds checked next.
    const float hp = bleeding->HP();
    dealt = 0;
    Frames(64, DT);
    EXPECT_FLOAT_EQ(bleeding->HP(), hp);
    EXPECT_EQ(dealt, 0);
    EXPECT_EQ(bleeding->OnKilled().Count(), 0);
    bleeding->TakeDamage(10000, {0, 0});
    Frames(64, DT);
    EXPECT_FALSE(abilities->OwnedAbilities().Contains(dagger));
}

// 120 degrees in 0.4 s is 15 degrees per step of 0.05 s, from 60 down to -45 on the eighth frame.
// Falling angles turn clockwise. The scale grows from 0 at the start and shrinks again towards the
// end.
TEST_F(MeleeWeaponsTest, SlashSweepsClockwiseThroughItsArcGrowingInAndOut) {
    constexpr float STEP = 0.05f;
    auto* slash = Make<SlashAbility>("SlashAbility", Values(1, 10) + R"(, "slashAngle": 120, "slashOffset": 0.5, "slashTime": 0.4)",
                                     1.0f);
    ASSERT_NE(slash, nullptr);
    EXPECT_NEAR(slash->WeaponSize().x, 1.0f, 1e-4f);
    struct Expect {
        float angle, scale;
    } frames[] = {{60, 0}, {45, 0.75f}, {30, 1}, {15, 1}, {0, 1}, {-15, 1}, {-30, 1}, {-45, 0.75f}};
    for (int i = 0; i < 8; ++i) {
        Frame(STEP);
        engine::Transform* blade = slash->WeaponSprite()->GetTransform();
        EXPECT_NEAR(blade->LocalRotation(), frames[i].angle, 1e-2f) << i;
        EXPECT_NEAR(blade->LocalScale().x, frames[i].scale, 1e-3f) << i;
        // The blade's inner end stays at the offset while it grows, so its centre moves outwards:
        // at scale 0.75 it is 0.5 + 0.375 = 0.875 from the player.
        const float reach = 0.5f + frames[i].scale * 0.5f;
        const float a = frames[i].angle * 0.017453292f;
        EXPECT_NEAR(BladeAt(slash).x, reach * std::cos(a), 1e-3f) << i;
        EXPECT_NEAR(BladeAt(slash).y, reach * std::sin(a), 1e-3f) << i;
    }
    // The eight frames covered 0 to 0.35 s; these two pass the end at 0.4 s.
    Frames(2, STEP);
    EXPECT_FALSE(Shown(slash));
}

// The arc runs from 60 to -60 degrees around the look. The monster above stands at 45 degrees,
// about 0.85 away, and the one ahead at 0 degrees, both within the blade's reach of 0.3 to 1.3 at
// full size; the one behind is at 180. Ten frames are 0.5 s, enough for the whole sweep.
TEST_F(MeleeWeaponsTest, SlashHitsEveryMonsterInItsArcOnce) {
    Monster* above = StandingMonster({0.6f, 0.6f});
    Monster* ahead = StandingMonster({1.0f, 0});
    Monster* behind = StandingMonster({-1.0f, 0});
    auto* slash = Make<SlashAbility>("SlashAbility", Values(2, 10) + R"(, "slashAngle": 120, "slashOffset": 0.3, "slashTime": 0.4)",
                                     1.0f);
    ASSERT_NE(slash, nullptr);
    Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(above->HP(), 98);
    EXPECT_FLOAT_EQ(ahead->HP(), 98);
    EXPECT_FLOAT_EQ(behind->HP(), 100);
    EXPECT_EQ(dealt, 2);
}
