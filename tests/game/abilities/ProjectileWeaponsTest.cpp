// The shooting weapons: content, the cooldown loop's cadence, the gun's salvo charged
// to the clock, the orbiting gun's place and spin, the bazooka's turn, tracking and
// rocket, the shuriken's string, upgrades, and hits told to the character.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AbilityTestSupport.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Screen.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/render/Graphics.hpp"
#include "game/abilities/weapons/BazookaGunAbility.hpp"
#include "game/abilities/weapons/GunAbility.hpp"
#include "game/abilities/weapons/MachineGunAbility.hpp"
#include "game/abilities/weapons/ShurikenAbility.hpp"
#include "game/battle/projectiles/ExplosiveProjectile.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"
#include "support/CapturedImage.hpp"

using namespace Nocthar;
using engine::Vector2;

namespace {

const char* const WEAPONS[] = {"gun", "machine_gun", "bazooka", "shuriken"};
// One frame is 0.0625 s and sixteen make a second; the frame counts expected below are worked out
// from that.
constexpr float DT = 1.0f / 16;  // exact in binary: clocks land on their periods

// One launch as the weapon asked for it.
struct Shot {
    int64_t frame;
    float time;
    Vector2 from, direction;
    float damage, knockback, speed;
    engine::LayerMask target;
    // These stay at -1 unless the launched shot is an explosive one, so a plain shot cannot pass
    // for a rocket.
    float explosionDamage = -1, explosionRadius = -1;
};
// One list for the whole process, created on first use; since it outlives a test, the fixture
// empties it both before and after each one.
std::vector<Shot>& Shots() {
    static std::vector<Shot> shots;
    return shots;
}

// Stand-in shots that only record what their spawner asked (they never fly, so the
// pool makes a fresh one for every spawn).
template <class Base>
struct Recording : Base {
    Shot shot{};
    void Init(EntityManager*, Character*) override {}
    void Setup(int32_t, Vector2 position, float damage, float knockback, float speed, engine::LayerMask target) override {
        shot = Shot{engine::Time::FrameCount(), engine::Time::GameTime(), position, {}, damage, knockback, speed, target};
    }
    void Launch(Vector2 direction) override {
        shot.direction = direction;
        // Base may be the plain projectile, so the kind is found at run time. The explosion values
        // are read here and not in Setup, so that values given between the two calls are caught as
        // well.
        if (auto* rocket = dynamic_cast<ExplosiveProjectile*>(this)) {
            shot.explosionDamage = rocket->ExplosionDamage();
            shot.explosionRadius = rocket->ExplosionRadius();
        }
        Shots().push_back(shot);
    }
};
struct RecordingShot : Recording<Projectile> {};
struct RecordingRocket : Recording<ExplosiveProjectile> {};

bool RegisterRecordingShots() {
    // Each test's SetUp calls this, but the static is initialised once per process, so the types
    // are added a single time and later calls return the first result.
    static const bool done = engine::ComponentRegistry::Add<RecordingShot>("RecordingShot") &&
                             engine::ComponentRegistry::Add<RecordingRocket>("RecordingRocket");
    return done;
}

std::string Up(float value, const std::string& steps = "") {
    // The steps are pasted in as raw JSON text: Up(4, "0.5") becomes {"value": 4.000000,
    // "upgrades": [0.5]}.
    return R"({"value": )" + std::to_string(value) + R"(, "upgrades": [)" + steps + "]}";
}

}  // namespace

class ProjectileWeaponsTest : public ability_test::AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        ASSERT_TRUE(RegisterRecordingShots());
        Shots().clear();
        InitManager();
        player->SetLookDirection({1, 0});
        player->OnDealDamage().AddOwned(player, [this](float d) {
            ++dealt;
            dealtSum += d;
        });
        // Named in content as the weapons' projectile templates.
        auto shot = engine::Template::FromJson(
            R"({"type": "Template", "root": {"name": "Shot", "components": [{"type": "RecordingShot"}]}})");
        auto rocket = engine::Template::FromJson(
            R"({"type": "Template", "root": {"name": "Rocket", "components": [{"type": "RecordingRocket"}]}})");
        ASSERT_TRUE(shot && rocket);
        engine::AssetDatabase::Add("tests/abilities/recording_shot", std::move(shot));
        engine::AssetDatabase::Add("tests/abilities/recording_rocket", std::move(rocket));
    }
    void TearDown() override {
        Shots().clear();
        AbilityTest::TearDown();
    }

    // A weapon of one kind made here and taken (Select), firing recording shots.
    template <class W>
    W* Make(const std::string& kind, const std::string& fields, const std::string& children = "[]",
            const char* shot = "tests/abilities/recording_shot") {
        // The fields follow a comma, so at least one must be given, without a comma at the end;
        // names such as "#Gun" in them point into the children passed alongside.
        auto t = engine::Template::FromJson(
            R"({"type": "Template", "root": {"name": "W", "active": false, "components": [{"type": ")" + kind +
            R"(", "monsterLayer": ["MonsterHitbox"], "projectilePrefab": ")" + shot + R"(", )" + fields +
            R"(}], "children": )" + children + "}}");
        // Make returns a value, and gtest's ASSERT macros need a void function; hence an EXPECT
        // with a null return, which a caller can catch with ASSERT_NE.
        EXPECT_TRUE(t) << kind << " " << fields;
        if (!t) return nullptr;
        auto* w = engine::Instantiate(*t)->GetComponent<W>();
        // Moving the unique_ptr leaves the template itself where it is, and keeping it in made
        // lets it outlive the weapon's use in the test.
        made.push_back(std::move(t));
        // Init gives the weapon its managers and player before Select takes it; a weapon returned
        // from here is therefore owned, at level 1 and ready to fire on the next frame.
        w->Init(abilities, manager, player);
        w->Select();
        return w;
    }
    static std::string Values(float damage, float cooldown, float speed = 5, float knockback = 2) {
        // Mind the argument order, which is not that of the JSON: Values(7, 0.5f, 6, 3) is damage
        // 7, cooldown 0.5 s, speed 6 and knockback 3. The result has no braces, so more fields can
        // be added behind a comma.
        return R"("damage": )" + Up(damage) + R"(, "speed": )" + Up(speed) + R"(, "knockback": )" + Up(knockback) +
               R"(, "cooldown": )" + Up(cooldown);
    }
    // This overload would hide the inherited Frames, which runs the game; the using declaration
    // below brings that one back, so both can be called.
    static std::vector<int64_t> Frames(const std::vector<Shot>& shots) {
        std::vector<int64_t> f;
        for (const Shot& s : shots) f.push_back(s.frame);
        return f;
    }
    // A monster that stands where it is put (it cannot walk), with plenty of health.
    Monster* StandingMonster(Vector2 at, float hp = 100) {
        // The shared melee blueprint is changed before the spawn, so the values stay in force for
        // monsters spawned later in the same test.
        melee.hp = hp;
        melee.movespeed = 0;
        Monster* m = Spawn(MELEE, at);
        Frame(DT);  // into the physics world and the grid
        return m;
    }
    using ability_test::AbilityTest::Frames;

    int dealt = 0;
    float dealtSum = 0;
    std::vector<std::unique_ptr<engine::Template>> made;
};

TEST_F(ProjectileWeaponsTest, EveryShooterLoadsWithIconNameDescriptionSoundsAndStepsInBothLanguages) {
    // Filled in the "en" pass and read in the "de" pass, so English has to come first in the list.
    std::map<std::string, std::string> english;
    for (const char* locale : {"en", "de"}) {
        ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale(locale));
        engine::LocalizationSettings::Update();
        for (const char* name : WEAPONS) {
            auto* t = Content(std::string("abilities/weapons/") + name + ".json");
            ASSERT_NE(t, nullptr);
            engine::GameObject* go = engine::Instantiate(*t);
            auto* w = go->GetComponent<ProjectileAbility>();
            ASSERT_NE(w, nullptr) << name;
            EXPECT_FALSE(go->ActiveSelf()) << name;
            EXPECT_NE(w->Image(), nullptr) << name;
            EXPECT_NE(w->SelectSound(), nullptr) << name;
            EXPECT_NE(w->ProjectilePrefab(), nullptr) << name;
            EXPECT_EQ(w->Name().find(" Name"), std::string::npos) << name << ": " << w->Name();
            EXPECT_EQ(w->Description().find(" Description"), std::string::npos) << name << ": " << w->Description();
            EXPECT_FALSE(w->Description().empty()) << name;
            if (std::string(locale) == "en") {
                english[name] = w->Name() + w->Description();
            } else {
                EXPECT_NE(english[name], w->Name() + w->Description()) << name << " is not German";
            }
            // The gun and its kinds sound once a salvo; the stars fly silently.
            if (auto* gun = dynamic_cast<GunAbility*>(w)) {
                EXPECT_NE(gun->AttackAudioClip(), nullptr) << name;
            }
            w->Init(abilities, manager, player);
            EXPECT_GT(w->MaxLevel(), 1) << name;
            if (auto* gun = dynamic_cast<MachineGunAbility*>(w)) {
                EXPECT_NE(gun->MachineGun(), nullptr);
                EXPECT_NE(gun->LaunchTransform(), nullptr);
                EXPECT_GT(gun->GunRadius(), 0);
            }
            if (auto* bazooka = dynamic_cast<BazookaGunAbility*>(w)) {
                EXPECT_NE(bazooka->BazookaGun(), nullptr);
                EXPECT_NE(bazooka->LaunchTransform(), nullptr);
                engine::GameObject* rocket = engine::Instantiate(*bazooka->ProjectilePrefab());
                EXPECT_NE(rocket->GetComponent<ExplosiveProjectile>(), nullptr);
            }
        }
    }
    const char* levels[] = {"battle/level.json", "run/levels/normal.json", "run/levels/hard.json"};
    for (const char* path : levels) {
        auto* level = engine::AssetDatabase::Load<LevelBlueprint>(path);
        ASSERT_NE(level, nullptr) << path;
        for (const char* name : WEAPONS) {
            // Templates are compared by pointer: the test relies on the level and Content sharing
            // one loaded asset per path.
            bool listed = false;
            for (engine::Template* t : level->abilityPrefabs)
                listed = listed || t == Content(std::string("abilities/weapons/") + name + ".json");
            EXPECT_TRUE(listed) << path << ": " << name;
        }
    }
}

TEST_F(ProjectileWeaponsTest, CooldownsFireRatesGapsAndRocketsThatCannotWorkAreRefusedAtLoad) {
    // Holds good values for all but the rate, which each gun case adds; the field a case names is
    // thus the one at fault.
    const std::string gun = Values(1, 1) + R"(, "projectileCount": {"value": 2})";
    struct Case {
        const char* kind;
        std::string fields;
        const char* field;
    } cases[] = {
        {"ProjectileAbility", Values(1, 0), "cooldown.value"},
        {"ProjectileAbility", Values(1, -0.5f), "cooldown.value"},
        {"ShurikenAbility", R"("cooldown": {"value": 1, "upgrades": [-0.2, -1]}, "shurikenDelay": 0.1)", "cooldown.upgrades[1]"},
        {"GunAbility", gun + R"(, "firerate": {"value": 0})", "firerate.value"},
        {"MachineGunAbility", gun + R"(, "firerate": {"value": -2})", "firerate.value"},
        {"BazookaGunAbility", gun + R"(, "firerate": {"value": 2, "upgrades": [0.5, -1.5]})", "firerate.upgrades[1]"},
        {"ShurikenAbility", Values(1, 1) + R"(, "shurikenDelay": -0.1)", "shurikenDelay"},
        {"BazookaGunAbility", gun + R"(, "firerate": {"value": 2}, "projectilePrefab": "tests/abilities/recording_shot")",
         "projectilePrefab"},
    };
    // Covered are the edge and the far side of the limits: a cooldown or rate of 0 and below, a
    // step of -1 and below, which would bring the value to zero or less, and a negative delay. The
    // bazooka's last case fails on its projectile, since recording_shot is no ExplosiveProjectile.
    for (const Case& c : cases) {
        log.Clear();
        auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": "X", "components": [{"type": ")" +
                                            std::string(c.kind) + R"(", )" + c.fields + "}]}}");
        EXPECT_EQ(t, nullptr) << c.kind << " " << c.fields;
        std::string all;
        for (const auto& e : log.Entries()) all += e.text + "\n";
        EXPECT_NE(all.find(std::string(c.field) + ": "), std::string::npos) << c.field << ": " << all;
    }
}

TEST_F(ProjectileWeaponsTest, APlainShooterFiresOnItsFirstFrameThenEveryCooldownFromThePlayersCentre) {
    PlacePlayer({2, 1});
    auto* w = Make<ProjectileAbility>("ProjectileAbility", Values(7, 0.5f, 6, 3));
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->TimeSinceLastAttack(), 0.5f);  // primed
    EXPECT_GE(w->ProjectileIndex(), 0);
    const int64_t first = engine::Time::FrameCount() + 1;
    Frame(DT);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_FLOAT_EQ(w->TimeSinceLastAttack(), DT);
    player->SetLookDirection({0, -0.5f});
    // The clock stands at 0.0625 after the first shot, reaches 0.5 seven frames later and wraps to
    // exactly 0, so the third shot needs the full eight frames: first + 15.
    Frames(16, DT);
    // The first frame's own step already counts toward the next attack.
    EXPECT_EQ(Frames(Shots()), (std::vector<int64_t>{first, first + 7, first + 15}));
    const Shot& s = Shots()[1];
    EXPECT_NEAR(s.from.x, 2, 1e-4f);
    EXPECT_NEAR(s.from.y, 1, 1e-4f);
    EXPECT_NEAR(s.direction.x, 0, 1e-6f);
    EXPECT_NEAR(s.direction.y, -0.5f, 1e-6f);  // the look as it is; the shot normalises
    EXPECT_FLOAT_EQ(s.damage, 7);
    EXPECT_FLOAT_EQ(s.knockback, 3);
    EXPECT_FLOAT_EQ(s.speed, 6);
    EXPECT_TRUE(s.target.Contains(engine::LayerNames::Find("MonsterHitbox")));

    // A long frame fires once and keeps only the remainder: 2.5 cooldowns leave 0.5 of one.
    engine::Destroy(w->GetGameObject());
    auto* quick = Make<ProjectileAbility>("ProjectileAbility", Values(1, 0.125f));
    Frame(DT);
    Shots().clear();
    // The clock stood at 0.0625 after the opening shot; with 0.25 it is 0.3125, which is 2.5
    // cooldowns of 0.125. One shot is fired, the two whole cooldowns are dropped and 0.0625 stays.
    Frame(0.25);
    EXPECT_EQ(Shots().size(), 1u);
    EXPECT_FLOAT_EQ(quick->TimeSinceLastAttack(), 0.0625f);
}

TEST_F(ProjectileWeaponsTest, StoppedTimeHoldsTheClockButAWeaponTakenThenStillFiresOnItsFirstFrame) {
    engine::Time::SetTimeScale(0);
    auto* w = Make<GunAbility>("GunAbility", Values(1, 1) + R"(, "projectileCount": {"value": 3}, "firerate": {"value": 4})");
    ASSERT_NE(w, nullptr);
    Frame(DT);
    EXPECT_EQ(Shots().size(), 1u);  // the first shot of the first salvo
    Frames(40, DT);
    EXPECT_EQ(Shots().size(), 1u);  // the salvo waits with the game
    const float held = w->TimeSinceLastAttack();
    // The primed clock of 1 less the cooldown of 1 is 0, less three shots at 4 a second, 0.75 s;
    // stopped time adds nothing to it over the 40 frames.
    EXPECT_FLOAT_EQ(held, -0.75f);  // the whole period wrapped away, then the salvo charged
    engine::Time::SetTimeScale(1);
    Frames(4, DT);
    EXPECT_EQ(Shots().size(), 2u);
}

TEST_F(ProjectileWeaponsTest, AGunSalvoSpacesItsShotsByTheRateAndIsChargedToTheCooldown) {
    auto* gun = Make<GunAbility>("GunAbility", Values(2, 1) + R"(, "projectileCount": {"value": 3}, "firerate": {"value": 4},
        "attackAudioClip": "abilities/audio/gun_attack.json")");
    ASSERT_NE(gun, nullptr);
    engine::NullAudioBackend* audio = engine::AudioSystem::Null();
    const size_t soundsBefore = audio ? audio->Records(engine::AudioRecord::Kind::Play).size() : 0;
    const int64_t f = engine::Time::FrameCount() + 1;
    Frame(DT);
    EXPECT_FLOAT_EQ(gun->TimeSinceLastAttack(), DT - 0.75f);
    // The clock stands at -0.6875 after frame f, so it takes 1.6875 s, 27 frames, to reach the
    // cooldown of 1 again. The third salvo would start at f + 55, beyond the frames run here.
    Frames(40, DT);
    // Shots 0.25 s apart; the next salvo a full cooldown after this one's nominal end,
    // 12 frames (0.75 s) later than the cooldown alone would bring it.
    EXPECT_EQ(Frames(Shots()), (std::vector<int64_t>{f, f + 4, f + 8, f + 27, f + 31, f + 35}));
    if (audio) {
        const auto& plays = audio->Records(engine::AudioRecord::Kind::Play);
        ASSERT_EQ(plays.size(), soundsBefore + 2);  // one sound per salvo
        EXPECT_FLOAT_EQ(plays.back().volume, 0.3f);
    }
}

TEST_F(ProjectileWeaponsTest, UpgradesWalkTheKindsValuesOwnFirstAndReachTheNextAttack) {
    const std::string counted = Values(1, 1) + R"(, "projectileCount": {"value": 1}, "firerate": {"value": 4})";
    for (const char* kind : {"ProjectileAbility", "GunAbility", "MachineGunAbility", "BazookaGunAbility", "ShurikenAbility"}) {
        auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": "X", "components": [{"type": ")" +
                                            std::string(kind) + R"(", )" + counted + "}]}}");
        ASSERT_TRUE(t) << kind;
        auto* w = engine::Instantiate(*t)->GetComponent<ProjectileAbility>();
        w->Init(abilities, manager, player);
        // A kind's own values first, then those it inherits.
        std::vector<IUpgradeableValue*> expected;
        // The casts go from a kind's own values to those it shares: a machine gun or bazooka also
        // passes the GunAbility cast further down, so its own value has to go in before the gun's
        // two.
        if (auto* m = dynamic_cast<MachineGunAbility*>(w)) expected.push_back(&m->RotationSpeed());
        if (auto* b = dynamic_cast<BazookaGunAbility*>(w)) expected.push_back(&b->ExplosionAOE());
        if (auto* g = dynamic_cast<GunAbility*>(w)) {
            expected.push_back(&g->ProjectileCount());
            expected.push_back(&g->Firerate());
        }
        if (auto* s = dynamic_cast<ShurikenAbility*>(w)) expected.push_back(&s->ProjectileCount());
        for (IUpgradeableValue* v : std::initializer_list<IUpgradeableValue*>{&w->Damage(), &w->Speed(), &w->KnockbackValue(),
                                                                            &w->Cooldown()})
            expected.push_back(v);
        // Vectors of pointers are compared, so both the very objects and their order count.
        EXPECT_EQ(w->UpgradeableValues(), expected) << kind;
        engine::Destroy(w->GetGameObject());
    }

    // A taken gun at its second level fires the stepped values.
    auto* gun = Make<GunAbility>("GunAbility", R"("damage": )" + Up(4, "0.5") + R"(, "speed": )" + Up(5, "0.5") +
                                                   R"(, "knockback": {"value": 1}, "cooldown": )" + Up(2, "-0.5") +
                                                   R"(, "projectileCount": )" + Up(1, "2") + R"(, "firerate": {"value": 8})");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->MaxLevel(), 2);
    // The second pick steps all the values that have a step, at once: damage 4 to 6, speed 5 to
    // 7.5, cooldown 2 to 1, and the count by 2 from 1 to 3.
    gun->Select();
    EXPECT_EQ(gun->Level(), 2);
    EXPECT_FALSE(gun->RequirementsMet());
    Frame(DT);
    Frames(8, DT);
    ASSERT_EQ(Shots().size(), 3u);
    EXPECT_FLOAT_EQ(Shots()[2].damage, 6);
    EXPECT_FLOAT_EQ(Shots()[2].speed, 7.5f);
    // Cooldown 1 now, charged 3/8: the next salvo comes 1.3125 s (21 frames) after the
    // first, the first frame's own step counted.
    Frames(12, DT);
    EXPECT_EQ(Shots().size(), 3u);
    Frame(DT);
    EXPECT_EQ(Shots().size(), 4u);
}

TEST_F(ProjectileWeaponsTest, TheMachineGunCirclesOnTheGameClockAndSpraysOutwardFromItsMuzzle) {
    PlacePlayer({1, -1});
    const std::string children =
        R"([{"name": "Gun", "components": [{"type": "SpriteRenderer", "sprite": "abilities/sprites/machine_gun_body.json"}],
            "children": [{"name": "Muzzle", "position": [0.5, 0, 0]}]}])";
    auto* gun = Make<MachineGunAbility>("MachineGunAbility", Values(1, 2) + R"(, "projectileCount": {"value": 4},
        "firerate": {"value": 8}, "machineGun": "#Gun", "launchTransform": "#Gun/Muzzle",
        "rotationSpeed": {"value": 1.5}, "gunRadius": 0.75)",
                                        children);
    ASSERT_NE(gun, nullptr);
    for (int i = 0; i < 12; ++i) {
        Frame(DT);
        // The orbit angle in radians is the game time times the rotation speed, with no offset for
        // the moment the weapon was taken.
        const float a = engine::Time::GameTime() * 1.5f;
        const engine::Vector3 at = gun->MachineGun()->GetTransform()->Position();
        EXPECT_NEAR(at.x, 1 + 0.75f * std::cos(a), 1e-4f) << i;
        EXPECT_NEAR(at.y, -1 + 0.75f * std::sin(a), 1e-4f) << i;
        EXPECT_NEAR(gun->GunDirection().x, std::cos(a), 1e-5f);
        EXPECT_NEAR(gun->GunDirection().y, std::sin(a), 1e-5f);
        // 2 is the cooldown. The salvo charges 4 / 8 = 0.5 s, so the clock is negative or zero for
        // the first eight frames and the body does not spin; from the ninth on it turns by 360
        // degrees per cooldown, reaching 0.25 / 2 of a turn, 45 degrees, in the last frame.
        const float ratio = gun->TimeSinceLastAttack() / 2;
        const float spin = ratio > 0 && ratio < 1 ? 360 * ratio : 0;
        EXPECT_NEAR(gun->MachineGun()->GetTransform()->Rotation(), a * 57.29578f - spin, 1e-2f) << i;
    }
    // The salvo's later shots leave in the routine step, after this frame's placing:
    // along the orbit's direction then, from the muzzle half a unit along the gun.
    ASSERT_EQ(Shots().size(), 4u);
    // Index 0 is skipped: the salvo's first shot leaves during the attack itself, not in the later
    // routine step whose placing is checked here.
    for (size_t i = 1; i < Shots().size(); ++i) {
        const Shot& s = Shots()[i];
        const float a = s.time * 1.5f;
        EXPECT_NEAR(s.direction.x, std::cos(a), 1e-4f) << i;
        EXPECT_NEAR(s.direction.y, std::sin(a), 1e-4f) << i;
        const Vector2 gunAt = Vector2{1, -1} + s.direction * 0.75f;
        EXPECT_NEAR(Vector2::Distance(s.from, gunAt), 0.5f, 1e-4f) << i;
        EXPECT_NE(s.direction, Shots()[i - 1].direction) << i;  // the spray sweeps round
    }

    struct SpinCase {
        float ratio, spin;
    } spins[] = {{0.25f, 90}, {0.5f, 180}, {0, 0}, {1, 0}, {-0.3f, 0}, {1.2f, 0}};
    for (const SpinCase& c : spins) EXPECT_FLOAT_EQ(MachineGunAbility::Spin(c.ratio), c.spin) << c.ratio;
}

TEST_F(ProjectileWeaponsTest, TheMachineGunStartsOnItsOrbitSoItsFirstShotLeavesBesideThePlayer) {
    // Far from the origin, so that a gun still standing where its template puts it would be some
    // 36 units off.
    PlacePlayer({30, 20});
    const std::string children = R"([{"name": "Gun", "children": [{"name": "Muzzle", "position": [0.5, 0, 0]}]}])";
    auto* gun = Make<MachineGunAbility>("MachineGunAbility", Values(1, 2) + R"(, "projectileCount": {"value": 1},
        "firerate": {"value": 8}, "machineGun": "#Gun", "launchTransform": "#Gun/Muzzle",
        "rotationSpeed": {"value": 1}, "gunRadius": 0.75)",
                                        children);
    ASSERT_NE(gun, nullptr);
    Frame(DT);
    ASSERT_EQ(Shots().size(), 1u);
    // Orbit radius 0.75 plus the muzzle's 0.5 makes 1.25 the farthest the shot can start from the
    // player; 1.5 leaves a little room.
    EXPECT_LT(Vector2::Distance(Shots()[0].from, {30, 20}), 1.5f);
}

// Adds a launcher with a muzzle and a flash to the fixture. With the player at the origin the
// launcher rests about (-0.5, 0.5), and the tests place their monsters relative to that point.
class BazookaTest : public ProjectileWeaponsTest {
protected:
    // Firerate 2: each phase lasts 0.225 s, four frames of 1/16 s; the shot leaves
    // eight frames after the attack.
    BazookaGunAbility* MakeBazooka(float firerate = 2, int count = 1) {
        // 0.225 s is 3.6 frames, so a phase ends on its fourth frame; the turn and then the
        // waiting or tracking make up the eight.
        const std::string children =
            R"([{"name": "Launcher", "children": [{"name": "Muzzle", "position": [0.5, 0, 0], "children": [
                 {"name": "Flash", "components": [{"type": "ParticleSystem", "duration": 0.2, "looping": false,
                   "playOnEnable": false}]}]}]}])";
        // With a cooldown of 10 s and tests of at most 66 frames after the weapon is taken, about
        // 4 s, every launch seen belongs to the first salvo.
        return Make<BazookaGunAbility>(
            "BazookaGunAbility",
            Values(9, 10) + R"(, "projectileCount": {"value": )" + std::to_string(count) + R"(}, "firerate": {"value": )" +
                std::to_string(firerate) + R"(}, "explosionAOE": {"value": 1.5}, "hoverOffset": [-0.5, 0.5],
                "bazookaGun": "#Launcher", "launchTransform": "#Launcher/Muzzle", "launchParticles": "#Launcher/Muzzle/Flash")",
            children, "tests/abilities/recording_rocket");
    }
    static Vector2 At(BazookaGunAbility* b) {
        const engine::Vector3 p = b->BazookaGun()->GetTransform()->Position();
        return {p.x, p.y};
    }
};

TEST_F(BazookaTest, TheLauncherHoversBesideThePlayerWithItsBob) {
    PlacePlayer({2, 3});
    auto* b = MakeBazooka();
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 10; ++i) {
        Frame(DT);
        // A sine of the game time moves the launcher up and down by at most 0.1, so it stays
        // between 0.4 and 0.6 above the player.
        const float bob = std::sin(5 * engine::Time::GameTime()) * 0.1f;
        EXPECT_NEAR(b->CurrHoverOffset().y, 0.5f + bob, 1e-5f) << i;
        EXPECT_NEAR(At(b).x, 2 - 0.5f, 1e-4f) << i;
        EXPECT_NEAR(At(b).y, 3 + 0.5f + bob, 1e-4f) << i;
    }
}

TEST_F(BazookaTest, WithNoMonsterInReachItTurnsToARandomAimWaitsAndFires) {
    StandingMonster({-0.5f + 5.2f, 0.5f});  // just out of the launcher's reach
    // Stands in for the random aim. Its length of 0.4 does not matter: the shot is expected to
    // leave along the unit vector (0, -1).
    engine::Random::Script({Vector2{0, -0.4f}});
    auto* b = MakeBazooka();
    ASSERT_NE(b, nullptr);
    const int64_t f = engine::Time::FrameCount() + 1;
    Frames(8, DT);
    EXPECT_TRUE(Shots().empty());
    // The turn covers four frames and its first is taken at an elapsed time of 0, so the last
    // eased angle belongs to 3 * DT. The launcher then keeps that angle while it waits.
    EXPECT_NEAR(b->BazookaGun()->GetTransform()->Rotation(),
                -90 * std::clamp(EasingUtils::EaseOutBack(3 * DT, 1.70158f), 0.0f, 1.0f), 1e-3f);
    Frame(DT);
    ASSERT_EQ(Shots().size(), 1u);
    const Shot& s = Shots()[0];
    EXPECT_EQ(s.frame, f + 8);
    EXPECT_NEAR(s.direction.x, 0, 1e-5f);
    EXPECT_NEAR(s.direction.y, -1, 1e-5f);
    // At the launch the aim is the full -90 degrees, although the eased turn stopped short of it.
    EXPECT_FLOAT_EQ(b->Theta(), -90);
    EXPECT_FLOAT_EQ(s.explosionDamage, 9);
    EXPECT_FLOAT_EQ(s.explosionRadius, 1.5f);
    EXPECT_FLOAT_EQ(s.damage, 9);
    const engine::Vector3 muzzle = b->LaunchTransform()->Position();
    EXPECT_NEAR(s.from.x, muzzle.x, 1e-5f);
    EXPECT_NEAR(s.from.y, muzzle.y, 1e-5f);
}

TEST_F(BazookaTest, ItTurnsTowardTheClosestMonsterTracksItAndFiresAlongTheLastAim) {
    Monster* near = StandingMonster({-0.5f, 3.5f});  // straight above the launcher's rest
    StandingMonster({-0.5f, -4});
    auto* b = MakeBazooka();
    ASSERT_NE(b, nullptr);
    // The turn from 0 toward 90 degrees, eased on the elapsed seconds.
    for (int i = 0; i < 4; ++i) {
        Frame(DT);
        // The clamp cuts off the overshoot past 1 that an ease-out-back curve has, so the launcher
        // does not swing beyond its aim.
        const float k = std::clamp(EasingUtils::EaseOutBack(static_cast<float>(i) * DT, 1.70158f), 0.0f, 1.0f);
        const Vector2 d = engine::Vector2{near->Position().x, near->Position().y} - At(b);
        const float aim = std::atan2(d.y, d.x) * 57.29578f;
        EXPECT_NEAR(b->Theta(), aim * k, 0.5f) << i;
    }
    // Tracking: the launcher snaps to the target and points straight at it while the
    // player moves (the turn had not quite ended: its ease is below 1 at 0.1875 s).
    for (int i = 0; i < 4; ++i) {
        PlacePlayer({0.4f * static_cast<float>(i + 1), 0});
        Frame(DT);
        EXPECT_TRUE(Shots().empty()) << i;
        const Vector2 d = engine::Vector2{near->Position().x, near->Position().y} - At(b);
        EXPECT_NEAR(b->BazookaGun()->GetTransform()->Rotation(), std::atan2(d.y, d.x) * 57.29578f, 1e-2f) << i;
    }
    // Kept before the player jumps to x = 3: the launch frame moves the launcher along but fires
    // on the aim of the last tracking frame, without aiming anew.
    const Vector2 last = engine::Vector2{near->Position().x, near->Position().y} - At(b);
    PlacePlayer({3, 0});
    Frame(DT);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_NEAR(Shots()[0].direction.x, last.Normalized().x, 1e-4f);
    EXPECT_NEAR(Shots()[0].direction.y, last.Normalized().y, 1e-4f);
    EXPECT_NEAR(b->Theta(), std::atan2(last.y, last.x) * 57.29578f, 1e-3f);
    EXPECT_NEAR(b->BazookaGun()->GetTransform()->Rotation(), b->Theta(), 1e-3f);
}

TEST_F(BazookaTest, ASalvosLaunchesFollowEachOtherAtItsSpacing) {
    StandingMonster({-0.5f - 3, 0.5f});  // straight left of the launcher
    auto* b = MakeBazooka(2, 2);
    ASSERT_NE(b, nullptr);
    // Launches are due on the 9th and the 17th frame, so the run stops right on the second one.
    Frames(17, DT);
    ASSERT_EQ(Shots().size(), 2u);
    EXPECT_EQ(Shots()[1].frame - Shots()[0].frame, 8);  // 1 / firerate
    for (const Shot& s : Shots()) EXPECT_NEAR(s.direction.x, -1, 1e-3f);
    // Straight left is where the angle jumps from 180 to -180, and the bob puts the target now
    // above, now below; hence the absolute value. A bob of 0.1 over 3 units is about 1.9 degrees,
    // within the 2 allowed.
    EXPECT_NEAR(std::abs(b->Theta()), 180, 2);
}

TEST_F(BazookaTest, ATargetKilledDuringTheTurnLeavesTheLauncherOnItsLastAim) {
    Monster* target = StandingMonster({-0.5f, 3.5f}, 1);
    auto* b = MakeBazooka();
    ASSERT_NE(b, nullptr);
    Frames(2, DT);
    target->TakeDamage(100, {0, 0});
    Frames(64, DT);  // the death runs out and the monster goes back to its pool
    ASSERT_EQ(Shots().size(), 1u);
    // Still straight up, to where the target stood: the shot does not follow the dead monster's
    // object into its pool.
    EXPECT_NEAR(Shots()[0].direction.x, 0, 1e-3f);
    EXPECT_NEAR(Shots()[0].direction.y, 1, 1e-3f);
}

TEST_F(ProjectileWeaponsTest, AShurikenStringThrowsAlongTheLookAtEachStarAndTakesMidStringSteps) {
    auto* w = Make<ShurikenAbility>("ShurikenAbility", Values(3, 1) + R"(, "projectileCount": )" + Up(3, "1") +
                                                           R"(, "shurikenDelay": 0.125)");
    ASSERT_NE(w, nullptr);
    const int64_t f = engine::Time::FrameCount() + 1;
    Frame(DT);
    EXPECT_FLOAT_EQ(w->TimeSinceLastAttack(), DT - 3 * 0.125f);
    player->SetLookDirection({0, 1});
    Frames(2, DT);
    player->SetLookDirection({-1, 0});
    w->Select();  // a level-up picked mid-string: one more star in this string
    // Stars are 0.125 s or two frames apart. The look is read at each throw, so the star at f + 2
    // goes up and the one at f + 4 left; the step taken in between raises the count from 3 to 4
    // and adds the star at f + 6.
    Frames(6, DT);
    ASSERT_EQ(Shots().size(), 4u);
    EXPECT_EQ(Frames(Shots()), (std::vector<int64_t>{f, f + 2, f + 4, f + 6}));
    const Vector2 expected[] = {{1, 0}, {0, 1}, {-1, 0}, {-1, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Shots()[i].direction, expected[i]) << i;
        EXPECT_NEAR(Shots()[i].from.x, 0, 1e-5f);
        EXPECT_FLOAT_EQ(Shots()[i].damage, 3);
    }
}

TEST_F(ProjectileWeaponsTest, RealShotsHurtMonstersAndTellTheCharacterUntilTheirWeaponIsGone) {
    Monster* m = StandingMonster({2, 0}, 1000);
    ability_test::AbilityTest::StartRun({Content("abilities/weapons/gun.json")}, {});
    auto* gun = Find<GunAbility>("Repeater Pistol");
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->Owned());
    const float damage = gun->Damage().Value();
    const int count = gun->ProjectileCount().Value();
    Frames(20, DT);  // one salvo
    EXPECT_FLOAT_EQ(m->HP(), 1000 - damage * static_cast<float>(count));
    EXPECT_EQ(dealt, count);
    EXPECT_FLOAT_EQ(dealtSum, damage * static_cast<float>(count));

    // The run's end destroys the gun while its next shots are in the air: they still
    // hit, and tell no one.
    while (gun->TimeSinceLastAttack() >= 0 && engine::Time::FrameCount() < 10000) Frame(DT);
    // The clock turns negative when a salvo is charged to it; the loop above waits for that, so
    // shots are under way when the gun is destroyed. Its frame limit keeps the test from hanging
    // if no salvo comes.
    abilities->DestroyActiveAbilities();
    const float hp = m->HP();
    dealt = 0;
    Frames(40, DT);
    EXPECT_LT(m->HP(), hp);
    EXPECT_EQ(dealt, 0);
}

// What a player must see with the four shooters owned: the gatling on its ring round
// the character, the bazooka hovering at its upper left, and the gun's bullets and the
// stars flying the way the character looks. Colours are those of the weapons' art.
TEST_F(ProjectileWeaponsTest, CaptureShowsTheGatlingTheBazookaTheBulletsAndTheStars) {
    engine::Screen::SetSize(1280, 720);  // 72 pixels a unit, the character at the centre
    // Some 4.3 units from the launcher, so it is a target for the bazooka, and up on the left it
    // lies outside the areas counted below.
    StandingMonster({-3, 4}, 1000);
    std::vector<engine::Template*> shooters;
    for (const char* name : WEAPONS) shooters.push_back(Content(std::string("abilities/weapons/") + name + ".json"));
    ability_test::AbilityTest::StartRun(shooters, {});
    Frames(18, 1.0 / 60);

    // The process id keeps test runs going on side by side from writing to the same file.
    const std::string path = std::string(NOCTHAR_TEST_BINARY_DIR) + "/shooters_" + std::to_string(::getpid()) + ".png";
    // An image left from before would otherwise load and pass for this frame's.
    std::filesystem::remove(path);
    engine::Graphics::CaptureNextFrame(path);
    Frame(1.0 / 60);
    testing_support::CapturedImage img;
    ASSERT_TRUE(img.Load(path)) << path;
    if (!std::getenv("NOCTHAR_KEEP_CAPTURES")) std::filesystem::remove(path);
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    using U = unsigned char;
    // Matches a colour when each channel is within 8 of the given one, for example 0x8d - 8 to
    // 0x8d + 8 in red, so slightly blended pixels still count.
    const auto near = [](int r, int g, int b) {
        return [=](U pr, U pg, U pb) { return std::abs(pr - r) <= 8 && std::abs(pg - g) <= 8 && std::abs(pb - b) <= 8; };
    };
    // The gatling's grey body within its ring (0.8 units, plus its length).
    EXPECT_GT(img.Count(640 - 100, 360 - 100, 640 + 100, 360 + 100, near(0x8d, 0x98, 0xa3)), 40) << "the gatling";
    // The bazooka's green tube about (-0.55, 0.55) units from the centre.
    EXPECT_GT(img.Count(640 - 80, 360 - 80, 640, 360, near(0x5d, 0x7a, 0x45)), 60) << "the bazooka";
    // Bullets (amber cores) and stars (pale steel) ahead, to the right of the character.
    EXPECT_GT(img.Count(660, 300, 1280, 420, near(0xff, 0xb0, 0x20)), 30) << "the gun's bullets";
    // Same box as for the bullets, so the colour alone tells the two apart. It starts 20 pixels,
    // about 0.28 units, right of the centre and reaches 60 pixels above and below it, the height
    // at which shots fly along the look.
    EXPECT_GT(img.Count(660, 300, 1280, 420, near(0xd6, 0xe2, 0xf0)), 60) << "the stars";
}
