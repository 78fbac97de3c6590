// While the level-up dialog holds game time still (time scale 0), no owned weapon
// attacks, even when a pick in that dialog lowers its cooldown below its clock; a weapon
// taken in that dialog makes its first attack on its first active frame, and no more.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AbilityTestSupport.hpp"
#include "engine/core/Time.hpp"
#include "game/abilities/weapons/BoomerangAbility.hpp"
#include "game/abilities/weapons/GarlicAbility.hpp"
#include "game/abilities/weapons/MeleeAbility.hpp"
#include "game/abilities/weapons/ProjectileAbility.hpp"
#include "game/abilities/weapons/ThrowableAbility.hpp"

using namespace Nocthar;

namespace {
// A sixteenth of a second is a power of two, so a float holds it exactly and adding up frames
// brings in no rounding that could blur the clock comparisons below.
constexpr float DT = 1.0f / 16;

// The cast must match the class the weapon's file builds: a table row with the wrong class yields
// a null pointer here.
template <class W>
float ClockOf(Ability* a) {
    return dynamic_cast<W*>(a)->TimeSinceLastAttack();
}
// A pick that cuts the weapon's period to a thousandth.
template <class W>
void ShortenCooldown(Ability* a) {
    // Increments multiply by 1 + x, so a cooldown of 2 s drops to about 0.002 s, well under one DT
    // of 0.0625 s.
    dynamic_cast<W*>(a)->Cooldown().Upgrade(-0.999f);
}
// The aura is driven by a rate instead of a cooldown, so its period gets shorter when the value
// goes up.
void QuickenAura(Ability* a) { dynamic_cast<GarlicAbility*>(a)->DamageRate().Upgrade(999); }

// Plain function pointers hide the ability's class, which lets one test body serve every weapon.
struct Kind {
    const char* weapon;
    float (*clock)(Ability*);
    void (*shorten)(Ability*);
    bool attacksWhenTaken;  // the first attack is due on the first active frame
};
const Kind KINDS[] = {
    {"stab", ClockOf<MeleeAbility>, ShortenCooldown<MeleeAbility>, true},
    {"dagger", ClockOf<MeleeAbility>, ShortenCooldown<MeleeAbility>, true},
    {"fixed_stab", ClockOf<MeleeAbility>, ShortenCooldown<MeleeAbility>, true},
    {"slash", ClockOf<MeleeAbility>, ShortenCooldown<MeleeAbility>, true},
    {"gun", ClockOf<ProjectileAbility>, ShortenCooldown<ProjectileAbility>, true},
    {"machine_gun", ClockOf<ProjectileAbility>, ShortenCooldown<ProjectileAbility>, true},
    {"bazooka", ClockOf<ProjectileAbility>, ShortenCooldown<ProjectileAbility>, true},
    {"shuriken", ClockOf<ProjectileAbility>, ShortenCooldown<ProjectileAbility>, true},
    {"grenade", ClockOf<ThrowableAbility>, ShortenCooldown<ThrowableAbility>, true},
    {"molotov", ClockOf<ThrowableAbility>, ShortenCooldown<ThrowableAbility>, true},
    {"gravity_well", ClockOf<ThrowableAbility>, ShortenCooldown<ThrowableAbility>, true},
    {"boomerang", ClockOf<BoomerangAbility>, ShortenCooldown<BoomerangAbility>, true},
    {"aura", ClockOf<GarlicAbility>, QuickenAura, false},
};
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.weapon; }
}  // namespace

class WeaponsInStoppedTimeTest : public ability_test::AbilityTest, public testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        InitManager();
        player->SetLookDirection({1, 0});
        // The weapon is on offer but not taken: each test calls Select itself, under the time
        // scale it needs.
        StartRun({}, {Content(std::string("abilities/weapons/") + GetParam().weapon + ".json")});
        ASSERT_EQ(abilities->NewAbilities().Count(), 1);
        weapon = *abilities->NewAbilities().begin();
    }
    void TearDown() override {
        // The time scale is static and would stay at 0 for the next test, even after a failed
        // assertion.
        engine::Time::SetTimeScale(1);
        AbilityTest::TearDown();
    }
    float Clock() const { return GetParam().clock(weapon); }

    Ability* weapon = nullptr;
};

TEST_P(WeaponsInStoppedTimeTest, NoAttackWhileTimeStandsStillThoughAPickLowersTheCooldownBelowTheClock) {
    weapon->Select();
    // Past its first attack and part of the way to the next.
    Frame(DT);
    // The limit of 2000 frames, 125 s of game time, keeps a clock that never rises above 0 from
    // hanging the test.
    for (int i = 0; i < 2000 && !(Clock() > 0); ++i) Frame(DT);
    ASSERT_GT(Clock(), 0);
    engine::Time::SetTimeScale(0);
    GetParam().shorten(weapon);
    // With the clock above 0 and the cooldown almost nil, an attack is overdue from here on.
    const float held = Clock();
    Frames(5, DT);
    EXPECT_FLOAT_EQ(Clock(), held) << "the clock stands and nothing attacks";
    engine::Time::SetTimeScale(1);
    Frame(DT);
    // Without an attack the clock would read exactly one frame more than before, so any other
    // reading shows that it was reset.
    EXPECT_NE(Clock(), held + DT) << "the attack comes once time runs";
}

TEST_P(WeaponsInStoppedTimeTest, AWeaponTakenWhileTimeStandsStillMakesOnlyItsFirstAttack) {
    engine::Time::SetTimeScale(0);
    weapon->Select();
    const float primed = Clock();
    // A frame of zero length cannot advance the clock, so a change here can only come from the
    // attack itself.
    Frame(DT);
    const float afterFirst = Clock();
    if (GetParam().attacksWhenTaken) {
        EXPECT_NE(afterFirst, primed) << "the first attack on the first active frame";
    } else {
        EXPECT_FLOAT_EQ(afterFirst, primed) << "its first pulse waits a period";
    }
    GetParam().shorten(weapon);
    Frames(5, DT);
    EXPECT_FLOAT_EQ(Clock(), afterFirst) << "no second attack while time stands still";
}

INSTANTIATE_TEST_SUITE_P(EveryWeapon, WeaponsInStoppedTimeTest, testing::ValuesIn(KINDS),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.weapon); });
