/*
 * Runs thrown weapons through spawning, flight, explosion and return to their pool, stepping the
 * battle in fixed frames so that times and positions can be checked against worked figures. The
 * fixture starts the manager and places the player; Take then turns a template into a live
 * throwable by way of a pool. Flight tests call Throw and step frames until the object goes
 * inactive, while the grenade, gravity and molotov tests call Explode directly and so skip the
 * flight. The last test feeds in broken content and expects a null result with a log entry naming
 * the cause.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "game/battle/BattleTestSupport.hpp"
#include "game/battle/pools/ProjectilePool.hpp"
#include "game/battle/throwables/GravityThrowable.hpp"
#include "game/battle/throwables/GrenadeThrowable.hpp"
#include "game/battle/throwables/MolotovFire.hpp"
#include "game/battle/throwables/MolotovThrowable.hpp"
#include "game/battle/throwables/Throwable.hpp"

using namespace Nocthar;
using battle_test::BattleTest;
using engine::Vector2;

namespace {
// A power of two, so a frame count times FRAME is exact in floating point and the time checks
// gather no rounding error.
constexpr double FRAME = 1.0 / 64.0;

// Pastes kind in as the component type and appends fields and children as raw JSON text. Both must
// begin with a comma when not empty, because they continue a list that already has entries. The
// #Sprite and #Shadow values match the names of the child objects.
std::string ThrowableJson(const std::string& kind, const std::string& fields, const std::string& children = "") {
    return R"({"type": "Template", "root": {"name": "Thrown", "layer": "MonsterWeapon", "components": [
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.1},
        {"type": ")" + kind + R"(", "throwableSpriteRenderer": "#Sprite", "shadowSpriteRenderer": "#Shadow")" + fields +
           R"(}], "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "sprite": "battle/sprites/grenade.json"}]},
        {"name": "Shadow", "components": [{"type": "SpriteRenderer", "sprite": "battle/sprites/shadow.json"}]})" +
           children + "]}}";
}
}  // namespace

class ThrowableTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        InitManager();
        // Four units below the origin, away from the paths of the throws that start there and go
        // sideways or up.
        PlacePlayer({0, -4});
        Frame(FRAME);
    }
    // The manager gives a pool index for the template and the spawn goes through that index. The
    // dynamic_cast yields null when the spawned component is not a T, so a wrong kind shows up as
    // a null pointer. Calling it again with the same template can hand back the same object once
    // that has gone inactive, as the grenade test relies on.
    template <class T = Throwable>
    T* Take(engine::Template* t, Vector2 at, engine::LayerMask target, float damage = 1) {
        const int32_t index = manager->AddPoolForThrowable(t);
        return dynamic_cast<T*>(manager->SpawnThrowable(index, at, damage, 0, 0, target));
    }
    static engine::LayerMask Layer(const char* name) { return engine::LayerMask::Of(engine::LayerNames::Find(name)); }
};

TEST_F(ThrowableTest, FlightTimeAndLaunchSpeedOfTheDefaults) {
    auto t = engine::Template::FromJson(ThrowableJson("Throwable", R"(, "maxDistance": 10)"));
    auto* th = Take(t.get(), {0, 0}, {});
    ASSERT_NE(th, nullptr);
    // The first arc lasts 2 x 4.427 / 9.8 = 0.904 s and each later one half of the one before;
    // 0.904 x (1/2 + 1/4 + 1/8 + 1/16) gives 0.847.
    EXPECT_NEAR(th->ThrowTime(), 0.847f, 5e-4f) << "the first arc is not counted";
    // The upward speed that just reaches height 1 under a gravity of 9.8, from v squared = 2gh.
    const float vy = std::sqrt(2 * 9.8f);
    EXPECT_NEAR(vy, 4.427f, 1e-3f);
    EXPECT_NEAR(th->InitialVelocityForThrowDistance(1, vy), 0.7228f, 1e-4f);
    // The launch speed grows in proportion to the distance, so five times as far needs five times
    // the speed.
    EXPECT_NEAR(th->InitialVelocityForThrowDistance(5, vy), 5 * 0.7228f, 1e-3f);
}

// With the defaults the four arcs last 0.904 + 0.452 + 0.226 + 0.113 s, then the
// throwable rolls for a second, goes off, and is gone a frame later.
TEST_F(ThrowableTest, BouncesFourTimesRollsPastTheAimAndGoesOff) {
    auto t = engine::Template::FromJson(ThrowableJson("Throwable", R"(, "maxDistance": 10)"));
    // Both directions run from one template, and multiplying by side folds the leftward throw onto
    // the rightward one so that the same bounds serve both.
    for (float side : {1.0f, -1.0f}) {
        auto* th = Take(t.get(), {0, 0}, {});
        th->Throw({side * 3, 0});
        EXPECT_FLOAT_EQ(th->RotationSpeed(), side * 2) << "spins towards its side";
        int frames = 0;
        float bouncingEnded = -1, maxHeight = 0;
        // The cap of 400 frames is 6.25 s, well past the expected 2.7 s, so a throwable that never
        // goes off fails the checks below instead of hanging the test.
        while (th->GetGameObject()->ActiveSelf() && frames < 400) {
            Frame(FRAME);
            ++frames;
            maxHeight = std::max(maxHeight, th->GetTransform()->Position().y);
            // The value of -1 marks "not yet seen", so only the first frame with four bounces is
            // recorded.
            if (bouncingEnded < 0 && th->BounceCount() == 4) bouncingEnded = static_cast<float>(frames * FRAME);
        }
        // Stepped a frame at a time, each arc lands up to about a frame early.
        EXPECT_LE(bouncingEnded, 1.695f);
        // Four arcs may each land about a frame early; six frames, or 0.094 s, leave a little
        // slack on top.
        EXPECT_GT(bouncingEnded, 1.695f - 6 * FRAME);
        EXPECT_NEAR(maxHeight, 1, 0.05f) << "the first arc rises to the throw height";
        EXPECT_NEAR(frames * FRAME - bouncingEnded, 1 + FRAME, 2 * FRAME) << "then a second of rolling and a frame";
        const float x = th->GetTransform()->Position().x;
        EXPECT_GT(side * x, 2.9f);
        EXPECT_LT(side * x, 3.3f) << "comes to rest a little beyond the aim";
        // Height in the air is added to y, so y has to be back at the ground line once the
        // throwable rests.
        EXPECT_NEAR(th->GetTransform()->Position().y, 0, 1e-4f);
        EXPECT_EQ(side * th->RotationSpeed() > 0, true) << "the spin keeps its sign as it shrinks";
        // Four halvings take 2 to 1, 0.5, 0.25 and 0.125, which is the bound. The check can be
        // strict because the rolling frames shrink the spin further.
        EXPECT_LT(std::fabs(th->RotationSpeed()), 2 * 0.0625f) << "halved at each bounce, then 1 % a frame";
    }
}

TEST_F(ThrowableTest, ATargetBeyondRangeIsThrownAtRangeAndOneAtItsOwnPlaceRollsInPlace) {
    auto t = engine::Template::FromJson(ThrowableJson("Throwable", R"(, "maxDistance": 2)"));
    auto* far = Take(t.get(), {0, 0}, {});
    far->Throw({0, 20});
    // 200 frames are 3.1 s, longer than flight, roll and explosion together. The position can
    // still be read afterwards because the object is pooled, not destroyed.
    Frames(200, FRAME);
    EXPECT_NEAR(far->GetTransform()->Position().x, 0, 1e-4f);
    EXPECT_GT(far->GetTransform()->Position().y, 1.9f);
    EXPECT_LT(far->GetTransform()->Position().y, 2.25f);

    // Aim and start coincide, so there is no direction to throw in: no bounce is counted and the
    // throwable stays where it is, but its one-second roll still runs out.
    auto* here = Take(t.get(), {1, 1}, {});
    here->Throw({1, 1});
    Frame(FRAME);
    EXPECT_EQ(here->BounceCount(), 0);
    EXPECT_EQ(here->GetTransform()->Position().XY(), (Vector2{1, 1}));
    Frames(70, FRAME);
    EXPECT_FALSE(here->GetGameObject()->ActiveSelf()) << "went off after its roll";
}

TEST_F(ThrowableTest, GrenadeFragmentsFlyUpRightDownLeftAndReportToTheirOwnThrow) {
    auto* tmpl = engine::AssetDatabase::Load<engine::Template>("battle/templates/grenade.json");
    ASSERT_NE(tmpl, nullptr);
    PlacePlayer({0, 0});
    Frame(FRAME);
    // Placed 0.8 below the player, so that of the four fragments the one flying up is the one that
    // hits.
    auto* g = Take<GrenadeThrowable>(tmpl, {0, -0.8f}, Layer("Player"), 2);
    ASSERT_NE(g, nullptr);
    g->SetupGrenade(4);
    int firstThrow = 0, secondThrow = 0;
    // The handler adds up damage, not hits: one hit by this throw, spawned with damage 2, brings
    // firstThrow to 2.
    g->OnHitDamageable().Add([&](float d) { firstThrow += static_cast<int>(d); });
    g->Explode();
    ProjectilePool* fragments = manager->GetProjectilePool(g->ProjectileIndex());
    ASSERT_NE(fragments, nullptr);
    ASSERT_EQ(fragments->CountActive(), 4);
    std::vector<Vector2> directions;
    // Fragments sit under the manager's object among its other children, so the Projectile
    // component picks them out. The checks below depend on child order matching the order of
    // firing: clockwise from up in steps of 360 / 4 = 90 degrees.
    for (size_t i = 0; i < manager->GetGameObject()->ChildCount(); ++i)
        if (auto* p = manager->GetGameObject()->Child(i)->GetComponent<Projectile>()) directions.push_back(p->Direction());
    ASSERT_EQ(directions.size(), 4u);
    EXPECT_EQ(directions[0], (Vector2{0, 1}));
    EXPECT_EQ(directions[1], (Vector2{1, 0}));
    EXPECT_EQ(directions[2], (Vector2{0, -1}));
    EXPECT_EQ(directions[3], (Vector2{-1, 0}));

    // The grenade is back in its pool a frame later; the next throw (the boss shares
    // the pool) takes the same object while the first fragment still flies up.
    Frame(FRAME);
    ASSERT_FALSE(g->GetGameObject()->ActiveSelf());
    auto* again = Take<GrenadeThrowable>(tmpl, {5, 5}, Layer("Player"));
    // The same object now serves a second throw while a fragment of the first is still in the air.
    // Its hit must reach the handler added before the reuse, and the old handler must not be
    // confused with the new one.
    ASSERT_EQ(again, g);
    again->OnHitDamageable().Add([&](float) { ++secondThrow; });
    Frames(20, FRAME);
    EXPECT_EQ(firstThrow, 2) << "the hit reached the throw it came from";
    EXPECT_EQ(secondThrow, 0);
    // One hit of damage 2 from a full health of 100.
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 98);
}

TEST_F(ThrowableTest, GravityWellPullsButNotWithinItsCutoff) {
    // The well child starts inactive in the template; the explosion has to switch it on and the
    // end of the effect has to switch it off again.
    auto t = engine::Template::FromJson(ThrowableJson(
        "GravityThrowable", R"(, "maxDistance": 5, "gravityWell": "#Well", "gravityRadius": 2, "gravityForce": 1,
            "gravityDuration": 0.5, "cutoffRadius": 0.2)",
        R"(, {"name": "Well", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "battle/sprites/gravity_well.json"}]})"));
    ASSERT_TRUE(t);
    // Both positions lie inside the radius of 2. Only 1.5 is beyond the cutoff of 0.2, so the
    // player is pulled there and left alone at 0.15.
    for (auto [at, pulled] : {std::pair{Vector2{1.5f, 0}, true}, std::pair{Vector2{0.15f, 0}, false}}) {
        PlacePlayer(at);
        playerBody->SetVelocity({});
        Frame(FRAME);
        auto* well = Take<GravityThrowable>(t.get(), {0, 0}, Layer("Player"));
        // Cleared again after the settling frame and the spawn, so that the velocity read below
        // comes from the well alone.
        playerBody->SetVelocity({});
        well->Explode();
        EXPECT_TRUE(well->Well()->ActiveSelf());
        Frames(30, FRAME);  // grown in a third of a second
        if (pulled) {
            // The well is at the origin and the player to its right, so a pull shows as negative x
            // velocity.
            EXPECT_LT(playerBody->Velocity().x, -1e-3f) << at.x;
        } else {
            EXPECT_NEAR(playerBody->Velocity().x, 0, 1e-6f) << "within the cutoff";
        }
        EXPECT_NEAR(well->Well()->GetTransform()->LocalScale().x, 4, 1e-4f) << "full size: twice the radius";
        Frames(60, FRAME);
        EXPECT_FALSE(well->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(well->Well()->ActiveSelf());
        EXPECT_FLOAT_EQ(player->CurrentHealth(), 100) << "no damage";
    }
}

// duration 3 at 2 burns a second: 6 burns, half a second apart, once grown (1/3 s).
TEST_F(ThrowableTest, MolotovBurnsSixTimesAndCreditsOnlyThePlayersOwnThrow) {
    auto* tmpl = engine::AssetDatabase::Load<engine::Template>("battle/templates/molotov.json");
    ASSERT_NE(tmpl, nullptr);
    int credited = 0;
    // Stays subscribed for both halves of the test: the count must still be 0 after the monster's
    // fire and reach 2 after the player's.
    player->OnDealDamage().Add([&](float) { ++credited; });

    // A monster's molotov, at the player.
    PlacePlayer({0, 0});
    Frame(FRAME);
    auto* m = Take<MolotovThrowable>(tmpl, {0, 0.2f}, Layer("Player"), 2);
    m->SetupFire(3, 1, 2);
    // Take passes no thrower. Aimed at the Player layer the molotov counts as not the player's,
    // while the one below, aimed at MonsterHitbox, does.
    EXPECT_FALSE(m->ThrownForPlayer());
    m->Explode();
    std::vector<double> burns;
    float health = player->CurrentHealth();
    // Starting at 1 makes f * FRAME the time since the explosion at the end of that frame. The
    // last burn is due at 1/3 + 5 x 0.5 = 2.83 s, well inside the 299 frames.
    for (int f = 1; f < 300 && m->GetGameObject()->ActiveSelf(); ++f) {
        Frame(FRAME);
        // A burn is seen as a drop in health across one frame, which works because burns are about
        // 32 frames apart.
        if (player->CurrentHealth() < health) burns.push_back(f * FRAME);
        health = player->CurrentHealth();
    }
    ASSERT_EQ(burns.size(), 6u);
    EXPECT_NEAR(burns[0], 1.0 / 3.0, 2 * FRAME);
    for (size_t i = 1; i < burns.size(); ++i) EXPECT_NEAR(burns[i] - burns[i - 1], 0.5, 1.5 * FRAME);
    // Six burns of damage 2.
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 100 - 12);
    EXPECT_EQ(credited, 0) << "a monster's fire credits nobody";
    EXPECT_FALSE(m->GetGameObject()->ActiveSelf());

    // The player's molotov, at a monster.
    auto* target = Spawn(MELEE, {4, 4});
    PlacePlayer({4, 4.2f});
    auto* own = Take<MolotovThrowable>(tmpl, {4, 4.2f}, Layer("MonsterHitbox"), 1);
    EXPECT_TRUE(own->ThrownForPlayer());
    // One second at 2 burns a second gives two burns, due at about 0.33 and 0.83 s; the 120 frames
    // below last 1.875 s.
    own->SetupFire(1, 1.5f, 2);
    own->Explode();
    Frames(120, FRAME);
    EXPECT_EQ(credited, 2);
    EXPECT_FLOAT_EQ(target->HP(), 8);
}

// The count is duration times rate, rounded up: 1.1 x 2 = 2.2 gives 3. Two negatives would
// multiply to a positive 2, so the sign has to be checked before the product is used.
TEST_F(ThrowableTest, BurnCountRoundsUpAndNothingBurnsWithoutARate) {
    EXPECT_EQ(MolotovFire::BurnCount(3, 2), 6);
    EXPECT_EQ(MolotovFire::BurnCount(1.1f, 2), 3);
    EXPECT_EQ(MolotovFire::BurnCount(3, 0), 0);
    EXPECT_EQ(MolotovFire::BurnCount(-1, -2), 0) << "no wait of a negative length";
    EXPECT_EQ(MolotovFire::BurnCount(0, 5), 0);
}

// Content that would divide by zero at run time is refused where it is loaded.
TEST_F(ThrowableTest, ZeroCountsSpeedsAndRatesAreContentErrorsWithFileAndField) {
    struct Case {
        std::string json, field;
    };
    // One bad field per template, so the log entry can be matched to it. The fragment speed shows
    // that negative values are refused as well as zero.
    const Case cases[] = {
        {ThrowableJson("Throwable", R"(, "maxBounceCount": 0)"), "maxBounceCount"},
        {ThrowableJson("Throwable", R"(, "throwHeight": 0)"), "throwHeight"},
        {ThrowableJson("MolotovThrowable", R"(, "fireDamageRate": 0)"), "fireDamageRate"},
        {ThrowableJson("GrenadeThrowable", R"(, "fragmentSpeed": -1, "fragmentPrefab": "battle/templates/fragment.json")"),
         "fragmentSpeed"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that an entry left by an earlier one cannot satisfy the
        // search.
        log.Clear();
        EXPECT_EQ(engine::Template::FromJson(c.json, "broken_template.json"), nullptr) << c.field;
        // File and field must stand in the same entry; two entries with one of them each would not
        // tell an author where to look.
        bool named = false;
        for (const auto& e : log.Entries())
            named |= e.text.find("broken_template.json") != std::string::npos && e.text.find(c.field) != std::string::npos;
        EXPECT_TRUE(named) << c.field;
    }
    // These go through the asset database, so the path given to LoadAny is also the file name
    // expected in the log.
    const std::pair<const char*, const char*> blueprints[] = {
        {"tests/battle/ranged_no_speed.json", "projectileSpeed"},
        {"tests/battle/boomerang_no_throw_time.json", "throwTime"},
    };
    for (auto [file, field] : blueprints) {
        log.Clear();
        EXPECT_EQ(engine::AssetDatabase::LoadAny(file), nullptr) << file;
        bool named = false;
        for (const auto& e : log.Entries())
            named |= e.text.find(file) != std::string::npos && e.text.find(field) != std::string::npos;
        EXPECT_TRUE(named) << file;
    }
}
