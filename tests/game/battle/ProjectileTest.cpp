/*
 * Checks projectiles from spawn to return: straight flights, hits, explosions and gravity wells.
 * Each test builds a template with ShotTemplate and spawns from it with Shoot, then calls Launch
 * or, in a few places, triggers the hit by hand. Frames of a fixed 0.02 s move the shot until
 * distance, spent speed or a hit ends it, and a 0.3 s burst plays before an ended shot goes back
 * to its pool. Listeners and explosion settings have to be in place before Launch, because a shot
 * without speed or range ends inside that call.
 */
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Random.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/BattleTestSupport.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/battle/projectiles/ExplosiveProjectile.hpp"
#include "game/battle/projectiles/GravityProjectile.hpp"
#include "game/battle/projectiles/Projectile.hpp"

using namespace Nocthar;
using battle_test::BattleTest;
using engine::Vector2;

namespace {
constexpr double FRAME = 0.02;  // one physics step per frame

// Builds one object that serves all projectile kinds: kind picks the component type, and the "#"
// names refer to the child objects below it. The text in extra lands directly behind the last
// field of that component, so it must begin with a comma. The explosion child starts at scale 0
// and alpha 0, and the burst neither loops nor starts by itself, so both stay unseen until the
// projectile uses them.
std::unique_ptr<engine::Template> ShotTemplate(const std::string& kind, float maxDistance, float airResistance,
                                               const std::string& extra = "", const std::string& layer = "PlayerWeapon") {
    return engine::Template::FromJson(R"({"type": "Template", "root": {"name": "Shot", "layer": ")" + layer +
                                      R"(", "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.1},
        {"type": ")" + kind + R"(", "projectileSpriteRenderer": "#Body", "maxDistance": )" +
                                      std::to_string(maxDistance) + R"(, "rotationSpeed": 2, "airResistance": )" +
                                      std::to_string(airResistance) + R"(, "destructionParticleSystem": "#Burst")" +
                                      extra + R"(}],
        "children": [{"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": "battle/sprites/bolt.json"}]},
                     {"name": "Explosion", "scale": [0, 0, 0], "components": [{"type": "SpriteRenderer",
                       "sprite": "battle/sprites/explosion.json", "color": "#ffffff00"}]},
                     {"name": "Burst", "components": [{"type": "ParticleSystem", "duration": 0.3, "looping": false,
                       "playOnEnable": false}]}]}})");
}
}  // namespace

class ProjectileTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        InitManager();
        PlacePlayer({0, -4});
        Frame(FRAME);  // the first step of a launch uses the last frame's length
    }
    // Only spawns; the caller launches, which leaves room to add listeners first. The cast gives
    // null when the template's kind is not a P. Calling it again with the same template can return
    // an object that has gone back to the pool, and the reuse test depends on that.
    template <class P = Projectile>
    P* Shoot(engine::Template* t, Vector2 at, float speed, engine::LayerMask target, float damage = 3) {
        const int32_t index = manager->AddPoolForProjectile(t);
        return dynamic_cast<P*>(manager->SpawnProjectile(index, at, damage, 2, speed, target));
    }
    static engine::LayerMask Layer(const char* name) { return engine::LayerMask::Of(engine::LayerNames::Find(name)); }
};

// Flights at 0.02 s a frame: the tests run before each step, so the last step may pass
// the longest flight by up to one step, and a spent speed ends the flight a frame late.
TEST_F(ProjectileTest, FlightsEndByDistanceOrSpentSpeed) {
    struct Case {
        const char* name;
        float speed, maxDistance, airResistance, minX, maxX;
    };
    // In the first row a step covers 5 * 0.02 = 0.1, so ten steps reach 1 and an eleventh may end
    // at 1.1. In the second, air resistance takes 10 * 0.02 = 0.2 from the speed each frame, and
    // the distance is (1 + 0.8 + 0.6 + 0.4 + 0.2) * 0.02 = 0.06.
    const Case cases[] = {
        {"distance", 5, 1, 0, 1.0f, 1.1f + 1e-4f},
        // Speeds 1, 0.8, 0.6, 0.4, 0.2 over 0.02 s each, then spent.
        {"speed", 1, 100, 10, 0.06f - 1e-4f, 0.06f + 1e-3f},
    };
    for (const Case& c : cases) {
        auto t = ShotTemplate("Projectile", c.maxDistance, c.airResistance);
        auto* p = Shoot(t.get(), {0, 2}, c.speed, Layer("MonsterHitbox"));
        ASSERT_NE(p, nullptr) << c.name;
        // The vector has length 2 on purpose: Launch keeps only its direction, so its length must
        // not change the flight.
        p->Launch({2, 0});
        EXPECT_EQ(p->Direction(), (Vector2{1, 0})) << c.name;
        EXPECT_TRUE(p->Flying());
        // 0.6 s in all, well past the end of both flights.
        Frames(30, FRAME);
        EXPECT_FALSE(p->Flying()) << c.name;
        EXPECT_FALSE(p->Collider()->Enabled()) << c.name << ": no second contact after the end";
        const float x = p->GetTransform()->Position().x;
        EXPECT_GE(x, c.minX) << c.name;
        EXPECT_LE(x, c.maxX) << c.name;
        EXPECT_NEAR(p->GetTransform()->Position().y, 2, 1e-5f);
    }
}

TEST_F(ProjectileTest, NoSpeedOrNoRangeEndsInsideLaunchAndTheEffectReturnsIt) {
    auto longShot = ShotTemplate("Projectile", 5, 0);
    auto noRange = ShotTemplate("Projectile", 0, 0);
    // One shot has range but no speed, the other speed but no range. The checks after Launch run
    // before a frame passes, so the end must have happened within the call.
    for (auto [t, speed] : {std::pair{longShot.get(), 0.0f}, std::pair{noRange.get(), 4.0f}}) {
        auto* p = Shoot(t, {1, 2}, speed, Layer("MonsterHitbox"));
        p->Launch({0, 1});
        EXPECT_FALSE(p->Flying());
        EXPECT_FALSE(p->Collider()->Enabled());
        EXPECT_FALSE(p->BodySprite()->GetGameObject()->ActiveSelf()) << "hidden while the burst plays";
        EXPECT_EQ(p->GetTransform()->Position().XY(), (Vector2{1, 2}));
        Frames(16, FRAME);  // the burst's 0.3 s
        EXPECT_FALSE(p->GetGameObject()->ActiveSelf()) << "back in its pool";
        EXPECT_TRUE(p->BodySprite()->GetGameObject()->ActiveSelf()) << "shown again for the next use";
    }
}

TEST_F(ProjectileTest, ZeroDirectionStaysInPlaceUntilSomethingEndsIt) {
    auto t = ShotTemplate("Projectile", 5, 0);
    auto* p = Shoot(t.get(), {1, 2}, 4, Layer("MonsterHitbox"));
    // A vector this short counts as zero. Over the 2 s below, speed 4 would cover 8 units and pass
    // the range of 5, so a shot still flying has gained no distance.
    p->Launch({1e-6f, 0});
    Frames(100, FRAME);
    EXPECT_TRUE(p->Flying());
    EXPECT_EQ(p->GetTransform()->Position().XY(), (Vector2{1, 2}));
}

TEST_F(ProjectileTest, OneTriggerOnTwoMonstersInOneStepHitsOnce) {
    auto* a = Spawn(MELEE, {3, 1});
    auto* b = Spawn(MELEE, {3, 1});
    ASSERT_TRUE(a && b);
    auto t = ShotTemplate("Projectile", 10, 0);
    // Both hitboxes stand over (3, 1.33): the shot reaches them in the same step.
    auto* p = Shoot(t.get(), {2.2f, 1.33f}, 20, Layer("MonsterHitbox"), 3);
    int hits = 0;
    float reported = 0;
    p->OnHitDamageable().Add([&](float d) {
        ++hits;
        reported += d;
    });
    p->Launch({1, 0});
    // The shot covers 0.4 a frame, 4 units in total, which is below its range of 10. Only the hit
    // can have ended it.
    Frames(10, FRAME);
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(reported, 3);
    // Each monster starts with 10 HP. The sum is compared because which of the two gets hit is
    // left open.
    EXPECT_FLOAT_EQ(a->HP() + b->HP(), 20 - 3) << "one of them took the one hit";
    EXPECT_FALSE(p->Flying());
}

TEST_F(ProjectileTest, ColliderOfAnotherLayerPassesThrough) {
    auto* m = Spawn(MELEE, {3, 1});
    auto t = ShotTemplate("Projectile", 3, 0);
    auto* p = Shoot(t.get(), {2.2f, 1.33f}, 10, Layer("Player"));
    p->Launch({1, 0});
    // Six steps of 0.2 carry the shot from 2.2 to about 3.4, past the monster at x = 3 but still
    // within its range of 3.
    Frames(6, FRAME);
    EXPECT_TRUE(p->Flying());
    EXPECT_GT(p->GetTransform()->Position().x, 3.2f);
    EXPECT_FLOAT_EQ(m->HP(), 10);
}

TEST_F(ProjectileTest, AReusedShotReportsOnlyToItsNewSpawner) {
    auto* m = Spawn(MELEE, {3, 1});
    auto t = ShotTemplate("Projectile", 0, 0);
    auto* first = Shoot(t.get(), {0, 0}, 0, Layer("MonsterHitbox"));
    int oldHits = 0, newHits = 0;
    first->OnHitDamageable().Add([&](float) { ++oldHits; });
    // Range 0 ends this shot at once, and the 16 frames (0.32 s) outlast the burst, so the object
    // is free for the next Shoot.
    first->Launch({1, 0});
    Frames(16, FRAME);
    ASSERT_FALSE(first->GetGameObject()->ActiveSelf());
    auto* again = Shoot(t.get(), {2.2f, 1.33f}, 20, Layer("MonsterHitbox"));
    ASSERT_EQ(again, first) << "the pool hands the same object out again";
    // Listeners belong to one use of the shot. One left over would report the new hit to the
    // earlier spawner.
    EXPECT_EQ(again->OnHitDamageable().Count(), 0);
    again->OnHitDamageable().Add([&](float) { ++newHits; });
    // Its range is 0: let it touch the monster where it stands.
    again->CollisionCheck(m->Hitbox());
    EXPECT_EQ(oldHits, 0);
    EXPECT_EQ(newHits, 1);
}

// R = 1 over 0.25 s at 0.02 s a frame: t = 0, 0.08, 0.16, ...
TEST_F(ProjectileTest, ExplosionGrowsFadesAndHurtsEachColliderOnce) {
    auto t = ShotTemplate("ExplosiveProjectile", 5, 0,
                          R"(, "explosionLayerMask": ["Player"], "explosionSpriteRenderer": "#Explosion")");
    PlacePlayer({0.6f, 0});
    Frame(FRAME);
    auto* p = Shoot<ExplosiveProjectile>(t.get(), {0, 0}, 0, Layer("Player"));
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->ExplosionDuration(), 0.25f);
    int reports = 0;
    p->OnHitDamageable().Add([&](float d) {
        ++reports;
        EXPECT_FLOAT_EQ(d, 7);
    });
    // Must come before Launch, which starts the blast. The 7 is the damage the listener receives,
    // in place of the 3 that Shoot passes by default, and the 1 is the radius.
    p->SetupExplosion(7, 1, 0);
    p->Launch({1, 0});  // no speed: the blast starts within the call
    engine::SpriteRenderer* drawing = p->ExplosionSprite();
    EXPECT_TRUE(p->Exploding());
    EXPECT_FLOAT_EQ(drawing->GetTransform()->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(drawing->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 100) << "the query radius is 0 at first";
    Frame(FRAME);
    // 0.02 / 0.25 = 0.08. The scale is then 10 * (1 - 0.92^4), about 2.84, while alpha has barely
    // moved from 0.5: growth is fast at first and fading comes late.
    const float t1 = 0.08f;
    EXPECT_NEAR(drawing->GetTransform()->LocalScale().x, 10 * (1 - std::pow(1 - t1, 4.0f)), 1e-4f);
    EXPECT_NEAR(drawing->GetColor().a, 0.5f * (1 - std::pow(t1, 4.0f)), 1e-5f);
    // With the frame above this makes 13 frames or 0.26 s, just past the blast's 0.25 s. The
    // player is inside the circle for several of them but loses 7 once.
    Frames(12, FRAME);
    EXPECT_FLOAT_EQ(drawing->GetColor().a, 0) << "transparent until the next blast";
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 93) << "hurt once as the circle reached it";
    EXPECT_EQ(reports, 1);
    Frames(3, FRAME);  // what is left of the 0.3 s burst
    EXPECT_FALSE(p->GetGameObject()->ActiveSelf());
}

TEST_F(ProjectileTest, GravityWellPullsWithoutDamageAndRidesOnItsTarget) {
    auto t = ShotTemplate("GravityProjectile", 5, 0,
                          R"(, "gravityLayerMask": ["Player"], "gravityRadius": 2, "gravityForce": 1, "gravityDuration": 0.5)");
    PlacePlayer({1, 0});
    Frame(FRAME);
    auto* p = Shoot<GravityProjectile>(t.get(), {0, 0.1f}, 0, Layer("Player"));
    int reports = 0;
    p->OnHitDamageable().Add([&](float) { ++reports; });
    p->Launch({1, 0});
    EXPECT_TRUE(p->Pulling());
    // The well is at x = 0 and the player at x = 1, so a pull gives a negative x velocity. It is
    // already there before the next frame, as Launch starts the pull.
    EXPECT_LT(playerBody->Velocity().x, 0) << "drawn towards the well";
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 100);
    Frames(30, FRAME);
    EXPECT_FALSE(p->GetGameObject()->ActiveSelf()) << "returned after its duration";
    EXPECT_EQ(reports, 0);

    // Riding: the well keeps its offset to the target it hit while the target moves.
    auto* rider = Shoot<GravityProjectile>(t.get(), {1.2f, 0.3f}, 0, engine::LayerMask{});
    // Taken from the player's present position, since the first well may have moved the player
    // away from (1, 0).
    const Vector2 offset = Vector2{1.2f, 0.3f} - player->GetTransform()->Position().XY();
    // Called directly, without a launch or a contact, to attach the well to the player.
    rider->HitDamageable(player);
    PlacePlayer({4, 2});
    Frames(3, FRAME);
    // The player's position is read again after the frames, so the check holds even if the player
    // has drifted from (4, 2).
    EXPECT_EQ(rider->GetTransform()->Position().XY(), player->GetTransform()->Position().XY() + offset);
}

TEST_F(ProjectileTest, WellRidingAMonsterStaysWhereItWasOnceTheMonsterIsBackInItsPool) {
    // The empty mask keeps the well from pulling anything, and 3 s is far longer than the 0.1 s of
    // frames below, so the well is still active when its position is checked.
    auto t = ShotTemplate("GravityProjectile", 5, 0,
                          R"(, "gravityLayerMask": [], "gravityRadius": 1, "gravityForce": 1, "gravityDuration": 3)");
    auto* m = Spawn(MELEE, {3, 1});
    auto* well = Shoot<GravityProjectile>(t.get(), {3, 1.5f}, 0, engine::LayerMask{});
    well->HitDamageable(m);
    // The despawn has to end the ride. The next spawn reuses the same object, so the pointer alone
    // could not tell the well that its target is gone.
    manager->DespawnMonster(MELEE, m, false);
    const Vector2 at = well->GetTransform()->Position().XY();
    auto* next = Spawn(MELEE, {-6, -3});
    ASSERT_EQ(next, m) << "the same object serves the next spawn";
    Frames(5, FRAME);
    EXPECT_EQ(well->GetTransform()->Position().XY(), at) << "not dragged to the new spawn";
}
