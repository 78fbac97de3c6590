// The boss: its draw of one ability at a time, each ability's geometry, the contact
// strike, its loot and its pooled lives.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collision2D.hpp"
#include "game/battle/BattleTestSupport.hpp"
#include "game/battle/boss/BulletHellBossAbility.hpp"
#include "game/battle/boss/ChargeBossAbility.hpp"
#include "game/battle/boss/GrenadeBossAbility.hpp"
#include "game/battle/boss/ShotgunBossAbility.hpp"
#include "game/battle/boss/WalkBossAbility.hpp"
#include "game/battle/monsters/BossMonster.hpp"

using namespace Nocthar;
using battle_test::BattleTest;
using engine::Vector2;

namespace {

// One bullet as the ability asked for it: Setup fills everything but the direction, which Launch
// adds.
struct Shot {
    Vector2 from, direction;
    float damage = 0, knockback = 0, speed = 0;
};
// Kept outside the fixture because the bullets are created by the pools and have no way to reach
// the running test. SetUp empties both lists, or one test's shots would count in the next.
std::vector<Shot> shots;
struct Lob {
    Vector2 from, target;
};
std::vector<Lob> lobs;

// Bullets and grenades that only note what they were asked.
struct BossTestBullet : Projectile {
    void Init(EntityManager*, Character*) override {}
    // Appends the record that the following Launch completes.
    void Setup(int32_t, Vector2 position, float d, float k, float s, engine::LayerMask) override {
        shots.push_back({position, {}, d, k, s});
    }
    // Writes to the newest record, so each bullet has to be launched before the next one is set
    // up; a launch without any setup would touch an empty list.
    void Launch(Vector2 direction) override { shots.back().direction = direction; }
};
struct BossTestGrenade : Throwable {
    void Init(EntityManager*, Character*) override {}
    // Same two steps as the bullet: the start is noted here and the target by Throw.
    void Setup(int32_t, Vector2 position, float, float, float, engine::LayerMask) override { lobs.push_back({position, {}}); }
    void Throw(Vector2 to) override { lobs.back().target = to; }
    // Deliberately unlike the timeInAir of 1 in the grenade template below, so the aiming test can
    // tell which of the two times is used.
    float ThrowTime() const override { return 2; }
};
// Takes hits and notes them.
struct BossTestTarget : IDamageable {
    // Damage and knockback of each hit in order; a hit of zero damage is noted as well.
    std::vector<std::pair<float, Vector2>> hits;
    void TakeDamage(float damage, Vector2 knockback) override { hits.emplace_back(damage, knockback); }
    void Knockback(Vector2) override {}
};
// Runs while the program's globals are initialised, before a template names these types. The chain
// stops at the first failed registration, and SetUp asserts the result.
const bool registered = engine::ComponentRegistry::Add<BossTestBullet>("BossTestBullet") &&
                        engine::ComponentRegistry::Add<BossTestGrenade>("BossTestGrenade") &&
                        engine::ComponentRegistry::Add<BossTestTarget>("BossTestTarget");

}  // namespace

// Gives each test a manager, a distant player and helpers that write ability templates as JSON.
// Spawning already runs the boss up to its first draw and the start of the chosen ability, so the
// random values must be scripted before the spawn, in the order they are drawn.
class BossTest : public BattleTest {
protected:
    static constexpr int BOSS = 4;  // the pool after the four groups
    // Times below turn into frames through this: half a second is 25 frames.
    static constexpr float DT = 0.02f;

    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(registered);
        shots.clear();
        lobs.clear();
        Tmpl("BossTestBullet");
        Tmpl("BossTestGrenade");
        InitManager();
        // Well away from where the bosses stand, unless a test brings it near.
        PlacePlayer({-6, -6});
        // The frame's time is the step's from here on, as in a run.
        Frame(DT);
    }

    // Pastes the fields directly behind the type's value, so a non-empty list must begin with a
    // comma. Walk(1) gives the component {"type": "WalkBossAbility", "walkTime": 1.000000}. The
    // returned pointer stays owned by the fixture.
    engine::Template* Ability(const std::string& type, const std::string& fields, const std::string& children = "[]") {
        auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": ")" + type +
                                            R"(", "components": [{"type": ")" + type + "\"" + fields + "}], \"children\": " +
                                            children + "}}");
        // An ASSERT cannot be used in a function that returns a value, so a failed parse is
        // reported here and null goes back to the caller.
        EXPECT_TRUE(t) << type;
        abilityTemplates.push_back(std::move(t));
        return abilityTemplates.back().get();
    }
    engine::Template* Walk(float seconds) { return Ability("WalkBossAbility", ", \"walkTime\": " + std::to_string(seconds)); }
    // The count is a float because the ability takes fractions, which one of the tests below uses.
    engine::Template* Ring(float count, float fireRate) {
        return Ability("BulletHellBossAbility", R"(, "bulletPrefab": "tests/battle/BossTestBullet", "targetLayer": ["Player"],
            "damage": 5, "knockback": 1.5, "bulletSpeed": 3, "fireRate": )" + std::to_string(fireRate) +
                                                    ", \"bulletCount\": " + std::to_string(count));
    }
    engine::Template* Shotgun(float count, float spread, float fireRate) {
        return Ability("ShotgunBossAbility", R"(, "bulletPrefab": "tests/battle/BossTestBullet", "targetLayer": ["Player"],
            "damage": 6, "knockback": 2, "bulletSpeedMin": 2, "bulletSpeedMax": 3, "fireRate": )" +
                                                 std::to_string(fireRate) + ", \"bulletCount\": " + std::to_string(count) +
                                                 ", \"spreadAngle\": " + std::to_string(spread));
    }
    engine::Template* Grenade() {
        return Ability("GrenadeBossAbility", R"(, "grenadePrefab": "tests/battle/BossTestGrenade", "targetLayer": ["Player"],
            "damage": 7, "knockback": 1, "fireRate": 1, "timeInAir": 1)");
    }
    // In frames: 25 to charge up, 30 of delay and 25 to cool down. The child named Bar is what the
    // "#Bar" reference resolves to.
    engine::Template* Charge() {
        return Ability("ChargeBossAbility", R"(, "chargeIndicator": "#Bar", "defaultColor": "#ffffff",
            "warningColor": "#ff0000", "chargeUpTime": 0.5, "chargeDelay": 0.6, "chargeCooldown": 0.5,
            "chargeDistance": 3, "chargeSpeed": 4)",
                       R"([{"name": "Bar", "components": [{"type": "SpriteRenderer", "sprite": "battle/sprites/bolt.json"}]}])");
    }

    // A boss of the blueprint `boss` at `at`, the speed drawn at the blueprint's and the
    // first draws of its loop scripted.
    BossMonster* SpawnBoss(std::vector<engine::Template*> abilities, Vector2 at, std::initializer_list<float> draws) {
        // Overwrites the list in the shared blueprint, so a later spawn does not inherit the
        // abilities of an earlier one.
        boss.abilityPrefabs = std::move(abilities);
        return SpawnBossOf(boss, at, draws);
    }
    BossMonster* SpawnBossOf(BossMonsterBlueprint& b, Vector2 at, std::initializer_list<float> draws) {
        // The move speed is drawn first. Without this value in front, the first ability draw would
        // be used up as the speed and all later ones would shift by one.
        engine::Random::Script({b.movespeed});
        for (float d : draws) engine::Random::Script({d});
        // Null when the spawn is refused or the pooled monster is not a boss.
        return dynamic_cast<BossMonster*>(manager->SpawnMonster(BOSS, at, &b, 0, 0));
    }
    template <class A>
    static A* AbilityAt(BossMonster* b, size_t i) {
        // Null for an index past the end as well as for an ability of another type, so one check
        // covers both.
        return i < b->Abilities().size() ? dynamic_cast<A*>(b->Abilities()[i].Get()) : nullptr;
    }
    int InfoLines(const std::string& text) const {
        // Counts exact matches at info level only; warnings and longer texts do not count.
        int n = 0;
        for (const auto& e : log.Entries()) n += e.level == engine::LogLevel::Info && e.text == text;
        return n;
    }
    // Counterclockwise from the x axis, from -180 to 180.
    static float Degrees(Vector2 v) { return std::atan2(v.y, v.x) * engine::RAD2DEG; }

    // Unique pointers keep the templates where they are when the vector grows, so pointers handed
    // out earlier stay valid.
    std::vector<std::unique_ptr<engine::Template>> abilityTemplates;
};

// Walk and ring stay constant. The charge column follows d / (d + 1), the grenade d / (d + 2), and
// the shotgun a bell curve exp(-(d - 3.9)² / 4.5) that peaks at 3.9. For d = 2 these give 0.6667,
// 0.5 and 0.448.
TEST_F(BossTest, ScoresFollowTheDistanceToThePlayer) {
    auto* b = SpawnBoss({Walk(1), Ring(0, 1), Charge(), Grenade(), Shotgun(0, 0, 1)}, {0, 0}, {0.0f});
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Abilities().size(), 5u);
    struct Case {
        float d, walk, ring, charge, grenade, shotgun;
    };
    const Case cases[] = {{0, 1, 0.5f, 0, 0, 0.0344f},         {1, 1, 0.5f, 0.5f, 1 / 3.0f, 0.1543f},
                          {2, 1, 0.5f, 0.6667f, 0.5f, 0.448f}, {3.9f, 1, 0.5f, 0.7959f, 0.661f, 1},
                          {4, 1, 0.5f, 0.8f, 0.6667f, 0.998f}, {8, 1, 0.5f, 0.8889f, 0.8f, 0.0238f}};
    for (const Case& c : cases) {
        // Straight up and to the side at once: the distance is the plane's.
        PlacePlayer({c.d * 0.6f, c.d * 0.8f});
        // In the order in which the abilities were passed to the spawn, since the loop matches
        // them by index.
        const float expected[] = {c.walk, c.ring, c.charge, c.grenade, c.shotgun};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_NEAR(b->Abilities()[i].Get()->Score(), expected[i], 1e-3f) << "d " << c.d << " ability " << i;
    }
}

TEST_F(BossTest, TheDrawPicksByShareAndDeactivatesEveryAbility) {
    // Walk scores 1 and the ring 0.5: a draw below 1 walks, from 1 on the ring fires,
    // and a draw of the total itself chooses nothing.
    struct Case {
        float r;
        int chosen;  // -1: none
    };
    // The shares are half open: walk owns 0 up to but not including 1, the ring 1 up to 1.5. The
    // total of 1.5 lies beyond both.
    const Case cases[] = {{0, 0}, {0.999f, 0}, {1.0f, 1}, {1.4f, 1}, {1.5f, -1}};
    for (const Case& c : cases) {
        auto* b = SpawnBoss({Walk(1), Ring(0, 1)}, {0, 0}, {c.r});
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(AbilityAt<WalkBossAbility>(b, 0)->Active(), c.chosen == 0) << c.r;
        EXPECT_EQ(AbilityAt<BulletHellBossAbility>(b, 1)->Active(), c.chosen == 1) << c.r;
    }
    EXPECT_EQ(InfoLines("1.5"), 1) << "the draw that chose nothing logs the total";
    // Every spawn used exactly its two scripted values, speed and draw; a second draw within a
    // spawn would have eaten into the next case.
    EXPECT_EQ(engine::Random::ScriptedRemaining(), 0u);
}

TEST_F(BossTest, TheNextDrawFollowsTheEndOfTheRunningAbility) {
    // 0.2 falls in the walk's share and 1.2 in the ring's, which lies from 1 to 1.5.
    auto* b = SpawnBoss({Walk(0.5f), Ring(0, 1)}, {0, 0}, {0.2f, 1.2f});
    auto* walk = AbilityAt<WalkBossAbility>(b, 0);
    auto* ring = AbilityAt<BulletHellBossAbility>(b, 1);
    // 0.4 seconds, still inside the walk of 0.5.
    Frames(20, DT);
    EXPECT_TRUE(walk->Active());
    // 0.6 seconds in all: the walk is over, while the ring's pause of one second still keeps it
    // active.
    Frames(10, DT);
    EXPECT_FALSE(walk->Active()) << "the next cycle deactivates the one that ran";
    EXPECT_TRUE(ring->Active());
}

TEST_F(BossTest, NothingToChooseLogsTheTotalOncePerSecond) {
    auto* b = SpawnBoss({}, {0, 0}, {});
    ASSERT_NE(b, nullptr);
    Frames(175, DT);  // 3.5 s
    // One line at once, during the spawn, and one after each full second: at 0, 1, 2 and 3
    // seconds.
    EXPECT_EQ(InfoLines("0"), 4);
    EXPECT_EQ(b->Body()->Velocity(), Vector2{}) << "a boss without abilities stands";
}

// Bullet i leaves at i * 360 / count degrees, and a fractional count is rounded up to whole
// bullets. For 2.5 the step is 144 degrees, so three bullets leave at 0, 144 and 288 with an
// uneven gap at the end.
TEST_F(BossTest, RingsLeaveClockwiseFromStraightUp) {
    struct Case {
        float count;
        int bullets;
    };
    for (const Case c : {Case{12, 12}, Case{2.5f, 3}, Case{1, 1}, Case{0, 0}}) {
        shots.clear();
        auto* b = SpawnBoss({Ring(c.count, 2)}, {1, 2}, {0.1f});
        ASSERT_NE(b, nullptr);
        // No frame has run yet: the ring goes off within the spawn itself.
        ASSERT_EQ(static_cast<int>(shots.size()), c.bullets) << c.count;
        for (int i = 0; i < c.bullets; ++i) {
            const float clockwise = static_cast<float>(i) * 360 / c.count;
            // Sine and cosine swap places because the angle runs clockwise from up: of twelve
            // bullets the fourth stands at 90 degrees and flies along (1, 0). A count of 0 does
            // not reach this division, as there are no bullets to loop over.
            const Vector2 expected{std::sin(clockwise * engine::DEG2RAD), std::cos(clockwise * engine::DEG2RAD)};
            EXPECT_NEAR(shots[static_cast<size_t>(i)].direction.x, expected.x, 1e-5f) << c.count << " #" << i;
            EXPECT_NEAR(shots[static_cast<size_t>(i)].direction.y, expected.y, 1e-5f) << c.count << " #" << i;
            EXPECT_EQ(shots[static_cast<size_t>(i)].from, b->CenterPosition());
            EXPECT_FLOAT_EQ(shots[static_cast<size_t>(i)].damage, 5);
            EXPECT_FLOAT_EQ(shots[static_cast<size_t>(i)].knockback, 1.5f);
            EXPECT_FLOAT_EQ(shots[static_cast<size_t>(i)].speed, 3);
        }
        // Back to the pool before the next case spawns a boss with another ring.
        manager->DespawnMonster(BOSS, b, false);
    }
}

TEST_F(BossTest, OneRingPerActivationThenItsPause) {
    // The two values serve two activations; both lie below the ring's score of 0.5.
    auto* b = SpawnBoss({Ring(4, 2)}, {0, 0}, {0.1f, 0.1f});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(shots.size(), 4u);
    // 0.48 seconds, just short of the pause of 0.5 that a rate of 2 gives. The two frames after it
    // pass that mark.
    Frames(24, DT);
    EXPECT_EQ(shots.size(), 4u) << "the pause is 1 / fireRate";
    Frames(2, DT);
    EXPECT_EQ(shots.size(), 8u);
}

TEST_F(BossTest, ShotgunFansTwoVolleysAroundThePlayer) {
    // The player 3.9 away up and right: the shotgun scores 1 and the walk 1.
    PlacePlayer({3.9f * 0.6f, 3.9f * 0.8f});
    // After the speed, 0.5 picks the shotgun, whose share is 0 to 1, and the other five values
    // become the speeds of the first volley.
    auto* b = SpawnBoss({Shotgun(5, 60, 2), Walk(1)}, {0, 0}, {0.5f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f});
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(shots.size(), 5u);
    const float u = Degrees({0.6f, 0.8f});
    // The step is spread over count, 60 / 5 = 12 degrees, starting at minus half the spread. The
    // fan therefore ends at 18 and not at 30.
    const float fan[] = {-30, -18, -6, 6, 18};
    const float speeds[] = {2, 2.25f, 2.5f, 2.75f, 3};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(Degrees(shots[i].direction), u + fan[i], 1e-3f) << i;
        EXPECT_NEAR(shots[i].direction.Magnitude(), 1, 1e-5f);
        EXPECT_FLOAT_EQ(shots[i].speed, speeds[i]) << "one speed draw per bullet";
        EXPECT_FLOAT_EQ(shots[i].damage, 6);
    }
    auto* walk = AbilityAt<WalkBossAbility>(b, 1);
    // The second volley after 1 / fireRate, the walk drawn after two pauses.
    engine::Random::Script({2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 1.5f});
    // The script above holds five bullet speeds and then 1.5, which lands in the walk's share. By
    // now 0.52 seconds have passed, one pause of 0.5, so only the second volley has been added.
    Frames(26, DT);
    EXPECT_EQ(shots.size(), 10u);
    EXPECT_FALSE(walk->Active());
    // 1.04 seconds, past the second pause: the ability has ended and the next draw has been made.
    Frames(26, DT);
    EXPECT_EQ(shots.size(), 10u) << "exactly two volleys";
    EXPECT_TRUE(walk->Active());
}

TEST_F(BossTest, GrenadesLeadAMovingPlayer) {
    PlacePlayer({4, 0});
    // Set before the spawn, because the first grenade is thrown within it and takes its lead from
    // the velocity at that moment.
    playerBody->SetVelocity({1, -0.5f});
    auto* b = SpawnBoss({Grenade()}, {0, 0}, {0.1f});
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(lobs.size(), 1u);
    EXPECT_EQ(lobs[0].from, b->CenterPosition());
    // Where the player will be after the thrown object's own time (2 s here).
    EXPECT_EQ(lobs[0].target, (Vector2{6, -1}));
}

// The offset (3, 4) has length 5 and so the unit direction (0.6, 0.8), which gives round shares
// for both axes.
TEST_F(BossTest, ActiveAbilitiesWalkTheBossTowardThePlayer) {
    PlacePlayer({3, 4});
    auto* b = SpawnBoss({Walk(5)}, {0, 0}, {0.1f});
    ASSERT_NE(b, nullptr);
    const float drag = b->Body()->LinearDrag();
    Frame(DT);
    // One push of acceleration x step time along the unit offset, then the step's drag.
    const Vector2 v = b->Body()->Velocity();
    // Drag divides the speed instead of subtracting from it. Without drag the push would give 12 *
    // 0.02 = 0.24 units a second.
    const float expected = 12 * DT / (1 + DT * drag);
    EXPECT_NEAR(v.x, 0.6f * expected, 1e-4f);
    EXPECT_NEAR(v.y, 0.8f * expected, 1e-4f);
    // With the first frame this makes 2.02 seconds, well inside the walk of 5, so the boss is
    // pushed all the way.
    Frames(100, DT);
    const Vector2 p = b->Position();
    EXPECT_GT(p.x, 0.5f);
    EXPECT_NEAR(p.y / p.x, 4.0f / 3.0f, 0.05f);
    // The grid follows it.
    bool found = false;
    // The grid hands out its clients through their interface, so the boss is converted to the same
    // type before the pointers are compared.
    for (auto* c : manager->Grid()->FindNearbyInRadius(p, 0.3f)) found |= c == static_cast<ISpatialHashGridClient*>(b);
    EXPECT_TRUE(found);
}

TEST_F(BossTest, ChargeAimsWarnsDashesAndCools) {
    PlacePlayer({0, 6});
    auto* b = SpawnBoss({Charge()}, {0, 0}, {0.1f});
    ASSERT_NE(b, nullptr);
    auto* charge = AbilityAt<ChargeBossAbility>(b, 0);
    engine::SpriteRenderer* bar = charge->chargeIndicator;
    ASSERT_NE(bar, nullptr);
    const engine::Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
    // The charge begins within the spawn, with the bar already shown in its default colour.
    EXPECT_TRUE(charge->Charging());
    EXPECT_TRUE(bar->engine::Component::Enabled());
    EXPECT_EQ(bar->GetColor(), white);

    // Charge-up: the bar grows toward the player, re-aimed every frame.
    Frames(12, DT);
    // 12 frames are 0.24 of the 0.5 seconds of charge-up, so the bar has 0.48 of the full distance
    // of 3, which is 1.44.
    EXPECT_NEAR(bar->GetTransform()->LocalScale().x, 0.24f / 0.5f * 3, 1e-3f);
    EXPECT_NEAR(bar->GetTransform()->LocalRotation(), 90, 1e-3f);
    // The bar's middle lies half its length away, 1.44 / 2 = 0.72, so one end stays at the boss.
    EXPECT_EQ(bar->GetTransform()->Position().XY(), (Vector2{0, 0.72f}));
    PlacePlayer({6, 0});
    Frame(DT);
    EXPECT_NEAR(bar->GetTransform()->LocalRotation(), 0, 1e-3f);
    // One frame later the length is 0.26 / 0.5 * 3 = 1.56 and half of it 0.78, now along the new
    // aim.
    EXPECT_EQ(bar->GetTransform()->Position().XY(), (Vector2{0.78f, 0}));
    EXPECT_EQ(b->Body()->Velocity(), Vector2{}) << "no walking while charging";

    // Warning, default, warning for a third of the delay each, then the dash.
    std::vector<engine::Color> colours;
    const float drag = b->Body()->LinearDrag();
    // Goes on counting from the 13 frames already run. The three marks stay at -1 until their
    // phase is first seen.
    int frame = 13, dashStart = -1, coolStart = -1, coolEnd = -1;
    float dashEndX = 0;
    while (frame < 200 && coolEnd < 0) {
        Frame(DT);
        ++frame;
        // The cooldown is recognised from outside by the raised drag; a jump above one and a half
        // times the normal value marks its first frame.
        if (coolStart < 0 && b->Body()->LinearDrag() > drag * 1.5f) {
            coolStart = frame;
            dashEndX = b->Position().x;
        }
        // The next draw may start the next charge in the frame the cooldown ends.
        if (coolStart >= 0 && std::abs(b->Body()->LinearDrag() - drag) < 1e-4f) coolEnd = frame;
        if (coolEnd >= 0) break;
        // While the bar shows, its colour is noted once a frame. The first frame with the bar
        // hidden marks the start of the dash.
        if (bar->engine::Component::Enabled()) colours.push_back(bar->GetColor());
        else if (dashStart < 0) dashStart = frame;
        EXPECT_NEAR(b->Position().y, 0, 1e-4f) << "the dash keeps the last aim";
    }
    // 12 frames of charge-up were left after the first 13, and the delay adds 30, so about 42 are
    // expected.
    ASSERT_GT(colours.size(), 40u);
    // The rest of the charge-up in white, then the three thirds of the delay.
    const std::vector<engine::Color> phases = {white, red, white, red};
    size_t phase = 0;
    std::vector<int> lengths(4, 0);
    for (const engine::Color& c : colours) {
        // Each change of colour moves on by one phase. The bound is checked before the new index
        // is used, so a fifth phase fails the test instead of reading past the list.
        if (!(c == phases[phase])) ++phase;
        ASSERT_LT(phase, 4u);
        EXPECT_EQ(c, phases[phase]);
        ++lengths[phase];
    }
    // A third of 0.6 seconds is 10 frames. Phase 0 is skipped because its first part ran before
    // the recording began.
    for (int p = 1; p < 4; ++p) EXPECT_NEAR(lengths[static_cast<size_t>(p)], 10, 1) << "phase " << p;
    ASSERT_GT(dashStart, 0);
    ASSERT_GT(coolStart, dashStart);
    EXPECT_GE(dashEndX, 3 * 0.8f) << "the dash covers the cut-off share of the distance";
    // The dash stops short of the player at x = 6.
    EXPECT_LT(dashEndX, 6);
    EXPECT_NEAR((coolEnd - coolStart) * DT, 0.5f, DT * 1.01f);
    EXPECT_NEAR(b->Body()->LinearDrag(), drag, 1e-4f);
}

// The wall's near face stands at x = 0.7, so a dash of 3 units cannot be finished by distance and
// only the time limit can end it.
TEST_F(BossTest, ABlockedDashEndsAfterTwoSeconds) {
    auto* wall = engine::GameObject::Create("Wall");
    wall->GetTransform()->SetPosition({0.8f, 0, 0});
    wall->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 4});
    PlacePlayer({6, 0});
    auto* b = SpawnBoss({Charge()}, {0, 0}, {0.1f});
    ASSERT_NE(b, nullptr);
    auto* bar = AbilityAt<ChargeBossAbility>(b, 0)->chargeIndicator;
    const float drag = b->Body()->LinearDrag();
    int dashStart = -1, coolStart = -1;
    // The limit of 300 frames is 6 seconds, enough for charge-up, delay and the blocked dash,
    // together about 3.1.
    for (int frame = 1; frame < 300 && coolStart < 0; ++frame) {
        Frame(DT);
        // The bar shows from the spawn on, so the first frame without it is the start of the dash.
        if (dashStart < 0 && !bar->engine::Component::Enabled()) dashStart = frame;
        if (b->Body()->LinearDrag() > drag * 1.5f) coolStart = frame;
    }
    ASSERT_GT(dashStart, 0);
    ASSERT_GT(coolStart, 0);
    EXPECT_LT(b->Position().x, 1) << "held by the wall";
    EXPECT_NEAR((coolStart - dashStart) * DT, 2, DT * 1.01f);
}

// Adds a target and loose chests for the contact strike. Most tests call OnCollisionEnter with a
// handmade collision, so they choose the moment and the collider and need no real touch.
class BossContactTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        // Set on the blueprint before a boss is spawned from it; 12 and 4 return below as expected
        // damage and push.
        boss.meleeDamage = 12;
        boss.meleeKnockback = 4;
        boss.meleeAttackDelay = 0.5f;
        // The damageable is the parent of the touched collider.
        auto* holder = engine::GameObject::Create("Target");
        // Straight above a boss at the origin, so a push away from it points along positive y.
        holder->GetTransform()->SetPosition({0, 2, 0});
        target = holder->AddComponent<BossTestTarget>();
        auto* part = engine::GameObject::Create("Part", holder->GetTransform());
        part->SetLayer(engine::LayerNames::Find("Player"));
        targetCollider = part->AddComponent<engine::BoxCollider2D>();
    }
    // Only the touched collider is filled in; the other three members stay null.
    static engine::Collision2D Touching(engine::Collider2D* c) { return {c, nullptr, nullptr, nullptr}; }
    // A chest with a collider of its own, on the given layer; a solid one stands in
    // the world on a static body.
    battle_test::TestChest* LooseChest(const char* layer, Vector2 at, bool solid = false) {
        auto* go = engine::GameObject::Create("Chest");
        go->SetLayer(engine::LayerNames::Find(layer));
        go->GetTransform()->SetPosition({at, 0});
        auto* chest = go->AddComponent<battle_test::TestChest>();
        // Without a body of its own the chest serves only the handmade collisions. Walking into
        // one needs the static body, which holds its place when pushed.
        if (solid) go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        go->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
        return chest;
    }

    BossTestTarget* target = nullptr;
    engine::BoxCollider2D* targetCollider = nullptr;
};

// The third touch comes 0.48 seconds after the damaging one and the fourth at 0.52. That the
// fourth hurts shows the timer runs from the last damage: had the harmless touches restarted it,
// only 0.04 seconds would have passed.
TEST_F(BossContactTest, StrikesDamageOncePerDelayAndKnockBackEveryTime) {
    auto* b = SpawnBoss({}, {0, 0}, {});
    ASSERT_NE(b, nullptr);
    // Longer than the delay of 0.5, so the first touch is already free to hurt.
    Frames(30, DT);  // 0.6 s since the boss was made
    b->OnCollisionEnter(Touching(targetCollider));
    b->OnCollisionEnter(Touching(targetCollider));
    Frames(24, DT);  // within the delay
    b->OnCollisionEnter(Touching(targetCollider));
    Frames(2, DT);
    b->OnCollisionEnter(Touching(targetCollider));
    // A touch within the delay still arrives, with zero damage and the full knockback.
    const std::vector<float> damage = {12, 0, 0, 12};
    ASSERT_EQ(target->hits.size(), damage.size());
    for (size_t i = 0; i < damage.size(); ++i) {
        EXPECT_FLOAT_EQ(target->hits[i].first, damage[i]) << i;
        // Away from the boss, every time (the depth offset shortens it a little).
        EXPECT_NEAR(target->hits[i].second.x, 0, 1e-5f) << i;
        EXPECT_NEAR(target->hits[i].second.y, 4, 0.01f) << i;
    }
}

TEST_F(BossContactTest, OnlyTheMeleeLayersAreStruckButAnyChestOpens) {
    auto* b = SpawnBoss({}, {0, 0}, {});
    Frames(30, DT);
    targetCollider->GetGameObject()->SetLayer(engine::LayerNames::Find("Default"));
    b->OnCollisionEnter(Touching(targetCollider));
    EXPECT_TRUE(target->hits.empty());
    // On the melee layer but nothing to damage: nothing dealt, the chest still opens.
    auto* chest = LooseChest("Player", {1, 0});
    b->OnCollisionEnter(Touching(chest->GetComponent<engine::BoxCollider2D>()));
    // A list with one entry: opened once, with false as the argument.
    EXPECT_EQ(chest->opened, std::vector<bool>{false});
}

// Uses the physics for once: the player stands behind the chest, so the walk runs the boss into
// the solid box. The walk goes on for the rest of the three seconds, yet only the beginning of the
// touch may count.
TEST_F(BossContactTest, WalkingIntoAChestOpensItWithoutLoot) {
    PlacePlayer({4, 0});
    auto* chest = LooseChest("Chest", {1.5f, 0}, true);
    auto* b = SpawnBoss({Walk(10)}, {0, 0}, {0.1f});
    ASSERT_NE(b, nullptr);
    Frames(150, DT);
    EXPECT_EQ(chest->opened, std::vector<bool>{false}) << "once, when the touch begins";
}

TEST_F(BossContactTest, APlayerKillDropsAGemAndTheBlueprintsChestAndLeavesThatChestShut) {
    // The only entry, so whichever gem drops has to be this one.
    boss.gemLootTable.lootTable = {{GemType::Blue2, 1.0f}};
    ChestBlueprint chestBlueprint;
    boss.chestBlueprint = &chestBlueprint;
    auto* b = SpawnBoss({}, {2, 1}, {});
    ASSERT_NE(b, nullptr);
    Frames(30, DT);
    auto* other = LooseChest("Chest", {3, 1});
    std::vector<battle_test::TestGem*> gems;
    std::vector<battle_test::TestChest*> chests;

    // Queued after the spawn, for the loot roll that the kill makes.
    engine::Random::Script({0.5f});
    b->TakeDamage(1000, {});
    manager->GetGameObject()->GetComponentsInChildren(gems);
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0]->type, GemType::Blue2);
    EXPECT_EQ(gems[0]->GetTransform()->Position().XY(), (Vector2{2, 1}));
    manager->GetGameObject()->GetComponentsInChildren(chests);
    ASSERT_EQ(chests.size(), 1u);
    battle_test::TestChest* own = chests[0];
    EXPECT_EQ(own->blueprint, &chestBlueprint);
    EXPECT_EQ(own->GetTransform()->Position().XY(), (Vector2{2, 1}));
    EXPECT_TRUE(manager->Chests().Contains(own));

    // Still dying: it strikes and opens other chests, but not the one it dropped.
    auto* ownCollider = own->GetGameObject()->AddComponent<engine::BoxCollider2D>();
    b->OnCollisionEnter(Touching(ownCollider));
    b->OnCollisionEnter(Touching(other->GetComponent<engine::BoxCollider2D>()));
    b->OnCollisionEnter(Touching(targetCollider));
    EXPECT_TRUE(own->opened.empty());
    EXPECT_EQ(other->opened, std::vector<bool>{false});
    // The target was struck although the boss has no health left.
    EXPECT_EQ(target->hits.size(), 1u);
}

TEST_F(BossContactTest, AKillNotThePlayersDropsNothing) {
    boss.gemLootTable.lootTable = {{GemType::Blue2, 1.0f}};
    ChestBlueprint chestBlueprint;
    boss.chestBlueprint = &chestBlueprint;
    auto* b = SpawnBoss({}, {2, 1}, {});
    // Starts the death routine directly, as a kill that is not the player's; TakeDamage would have
    // gone the other way.
    manager->StartRoutine(b->Killed(false));
    Frames(30, DT);
    std::vector<battle_test::TestGem*> gems;
    // The second argument includes inactive objects, so a gem created but switched off would be
    // found too.
    manager->GetGameObject()->GetComponentsInChildren(gems, true);
    EXPECT_TRUE(gems.empty());
    EXPECT_EQ(manager->Chests().Count(), 0);
}

TEST_F(BossTest, DeathEndsTheAbilitiesAndTheNextLifeBuildsItsOwn) {
    auto* b = SpawnBoss({Ring(4, 5), Walk(1)}, {0, 0}, {0.1f});
    ASSERT_NE(b, nullptr);
    // A copy of the references, because the boss empties its own list at death. Each one turns
    // null once its ability is destroyed.
    std::vector<engine::ObjectRef<BossAbility>> first = b->Abilities();
    Frames(30, DT);
    const float sinceStrike = b->TimeSinceLastMeleeAttack();
    EXPECT_GT(sinceStrike, 0.5f);

    b->TakeDamage(1000, {});
    EXPECT_TRUE(b->Abilities().empty());
    EXPECT_FALSE(b->Acting());
    // Taken after the death, so rings fired during the life do not disturb the comparison.
    const size_t fired = shots.size();
    // Destruction waits for the end of the frame, so one has to pass before the references are
    // empty.
    Frame(DT);
    for (const auto& ref : first) EXPECT_EQ(ref.Get(), nullptr) << "destroyed at the end of the frame";
    Frames(30, DT);
    EXPECT_EQ(shots.size(), fired) << "no ring after the death";
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf()) << "back in the pool";

    // The final boss from the same pool: the same object, its own abilities.
    BossMonsterBlueprint finalBoss;
    Blueprint(finalBoss, "battle/sprites/ranged");
    // At a distance of about 9.9 the shotgun scores almost nothing and the grenade 0.83, so the
    // draw of 0.1 starts the grenade.
    finalBoss.abilityPrefabs = {Shotgun(3, 30, 1), Grenade(), Walk(2)};
    auto* again = SpawnBossOf(finalBoss, {1, 1}, {0.1f});
    ASSERT_EQ(again, b);
    ASSERT_EQ(again->Abilities().size(), 3u);
    EXPECT_NE(AbilityAt<ShotgunBossAbility>(again, 0), nullptr);
    EXPECT_NE(AbilityAt<GrenadeBossAbility>(again, 1), nullptr);
    EXPECT_NE(AbilityAt<WalkBossAbility>(again, 2), nullptr);
    // Searches the object tree instead of the boss's list, so abilities left hanging from the
    // first life would be counted as well.
    std::vector<BossAbility*> under;
    again->GetGameObject()->GetComponentsInChildren(under, true);
    EXPECT_EQ(under.size(), 3u) << "nothing left of the first life";
    EXPECT_TRUE(again->Acting());
    EXPECT_GE(again->TimeSinceLastMeleeAttack(), sinceStrike) << "the strike timer carries over";
}

TEST_F(BossTest, ReturnToThePoolEndsEveryRoutineAndTheNextSetupClearsLeftovers) {
    auto* b = SpawnBoss({Ring(4, 5)}, {0, 0}, {0.1f});
    ASSERT_NE(b, nullptr);
    Frames(5, DT);
    // After 0.1 seconds the ring is in the middle of its pause of 0.2. A routine that survived the
    // return would fire again within the 30 frames that follow.
    manager->DespawnMonster(BOSS, b, false);
    EXPECT_FALSE(b->Acting());
    const size_t fired = shots.size();
    Frames(30, DT);
    EXPECT_EQ(shots.size(), fired);

    auto* again = SpawnBoss({Walk(1)}, {0, 0}, {0.1f});
    ASSERT_EQ(again, b);
    // Lets pending destructions finish, since a replaced ability still hangs under the boss until
    // the frame ends.
    Frame(DT);
    std::vector<BossAbility*> under;
    again->GetGameObject()->GetComponentsInChildren(under, true);
    ASSERT_EQ(under.size(), 1u);
    EXPECT_NE(dynamic_cast<WalkBossAbility*>(under[0]), nullptr);
}

TEST_F(BossTest, BlueprintsOfOtherKindsAndAbilitylessTemplatesAreRefused) {
    // The boss pool takes only boss blueprints: one for a common monster gives null, a log line
    // and no active monster.
    EXPECT_EQ(manager->SpawnMonster(BOSS, {0, 0}, &melee, 0, 0), nullptr);
    EXPECT_EQ(manager->GetActiveMonsterCount(), 0);
    bool refused = false;
    for (const auto& e : log.Entries()) refused |= e.text.find("it is not a BossMonsterBlueprint") != std::string::npos;
    EXPECT_TRUE(refused);

    auto* b = SpawnBoss({Ability("SpriteRenderer", ""), Walk(1)}, {0, 0}, {0.1f});
    ASSERT_NE(b, nullptr);
    // The template without an ability is left out and takes no slot, so the walk moves up to index
    // 0.
    ASSERT_EQ(b->Abilities().size(), 1u);
    EXPECT_TRUE(AbilityAt<WalkBossAbility>(b, 0)->Active());
    bool reported = false;
    for (const auto& e : log.Entries()) reported |= e.text.find("has no boss ability") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(BossTest, AnAbilityThatCannotRunEndsItsCycleWithoutSpinning) {
    // The ring's object is switched off in its template: its ring routine cannot start,
    // so its activation ends at once, and the loop draws again only the next frame.
    auto off = engine::Template::FromJson(R"({"type": "Template", "root": {"name": "Off", "active": false,
        "components": [{"type": "BulletHellBossAbility", "bulletPrefab": "tests/battle/BossTestBullet",
        "fireRate": 2, "bulletCount": 4}]}})");
    ASSERT_TRUE(off);
    // Starts from an empty script, so the remaining counts below belong to this test alone.
    engine::Random::ClearScript();
    auto* b = SpawnBoss({off.get()}, {0, 0}, {0.1f});
    ASSERT_NE(b, nullptr) << "the spawn returns";
    // Speed and first draw were used in the spawn; a loop drawing again at once would not have
    // come back from it.
    EXPECT_EQ(engine::Random::ScriptedRemaining(), 0u);
    engine::Random::Script({0.1f, 0.1f, 0.1f, 0.1f});
    Frames(3, DT);
    // Four values less three frames leaves one.
    EXPECT_EQ(engine::Random::ScriptedRemaining(), 1u) << "one draw a frame";
    EXPECT_TRUE(b->Acting());
    EXPECT_TRUE(shots.empty());
}

// Fires the real ability files through real pools, unlike the tests above with bullets that only
// take notes.
TEST_F(BossTest, TheLevelsShotsAndGrenadesHitThePlayerFromTheSharedPools) {
    struct Case {
        const char* ability;
        float seconds;  // time allowed for the first hit
    };
    for (const Case c : {Case{"ring", 2}, Case{"shotgun", 2}, Case{"grenade", 5}}) {
        // A fresh field for each: an unhurt player, pools made anew.
        engine::Destroy(player->GetGameObject());
        MakePlayer();
        MakeManager();
        InitManager();
        PlacePlayer({0, 0});
        auto* prefab = engine::AssetDatabase::Load<engine::Template>(std::string("battle/boss/") + c.ability + ".json");
        ASSERT_NE(prefab, nullptr) << c.ability;
        // Far enough that the walk toward the player never brings the boss into contact.
        auto* b = SpawnBoss({prefab}, {0, 5}, {0.1f});
        ASSERT_NE(b, nullptr);
        BossAbility* ability = b->Abilities()[0].Get();
        int32_t pool = -1;
        if (auto* ring = dynamic_cast<BulletHellBossAbility*>(ability)) {
            pool = ring->ProjectileIndex();
            // Registering a template again returns the index it already has, which shows that the
            // ability uses the shared pool.
            EXPECT_EQ(manager->AddPoolForProjectile(ring->bulletPrefab), pool) << "one pool per template";
        } else if (auto* gun = dynamic_cast<ShotgunBossAbility*>(ability)) {
            pool = gun->ProjectileIndex();
            EXPECT_EQ(manager->AddPoolForProjectile(gun->bulletPrefab), pool) << "one pool per template";
        } else if (auto* grenade = dynamic_cast<GrenadeBossAbility*>(ability)) {
            pool = grenade->ThrowableIndex();
            EXPECT_EQ(manager->AddPoolForThrowable(grenade->grenadePrefab), pool) << "one pool per template";
        }
        EXPECT_GE(pool, 0) << c.ability;
        float hurtAt = -1, apart = 0;
        // At 0.02 seconds a frame this allows about 100 frames for ring and shotgun and 250 for
        // the slower grenade.
        for (int f = 1; f <= static_cast<int>(c.seconds / DT) && hurtAt < 0; ++f) {
            Frame(DT);
            // Puts the player back on the spot each frame, so pushes do not move the target out of
            // the next shot's way.
            playerBody->SetVelocity({});
            PlacePlayer({0, 0});
            if (player->CurrentHealth() < player->MaxHealth()) {
                hurtAt = static_cast<float>(f) * DT;
                // Measured in the frame of the first hit; more than one unit apart rules out the
                // boss's own contact strike as the cause.
                apart = Vector2::Distance(b->Position(), {0, 0});
            }
        }
        EXPECT_GT(hurtAt, 0) << c.ability << " hits the standing player";
        EXPECT_GT(apart, 1.0f) << c.ability << ": not by contact";
    }
}
