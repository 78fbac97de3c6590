/*
 * Follows monsters through their whole life: set-up from a blueprint, hits, the death sequence,
 * the return to the pool and the next life on the same object. Spawn goes through the manager,
 * which takes the monster from its group's pool and files it in the living list and the grid. A
 * lethal hit takes it off the list at once, but the killed event, the kill count and the return to
 * the pool come when the sequence ends some frames later, so many tests run 40 frames before they
 * look. Random draws are scripted where a result depends on them.
 */
#include <cmath>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/battle/monsters/BoomerangMonster.hpp"
#include "game/battle/monsters/MeleeMonster.hpp"
#include "game/battle/monsters/RangedMonster.hpp"
#include "game/battle/monsters/ThrowingMonster.hpp"
#include "game/battle/DamageText.hpp"
#include "game/battle/pools/DamageTextPool.hpp"
#include "game/battle/pools/MonsterPool.hpp"
#include "game/battle/pools/ProjectilePool.hpp"
#include "game/battle/BattleTestSupport.hpp"

using namespace Nocthar;
using battle_test::BattleTest;
using engine::Vector2;

class MonsterTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        InitManager();
    }
    // The physics steps run one per 0.02 s frame.
    static void Steps(int n) { Frames(n, 0.02); }
};

TEST_F(MonsterTest, SetupArmsTheMonsterAndTheManagerFilesIt) {
    auto* m = Spawn(MELEE, {3, 1}, nullptr, 5);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Alive());
    // The blueprint's 10 health plus the 5 passed to Spawn.
    EXPECT_FLOAT_EQ(m->HP(), 15);
    EXPECT_TRUE(manager->LivingMonsters().Contains(m));
    EXPECT_EQ(manager->GetActiveMonsterCount(), 1);
    EXPECT_EQ(m->Position(), (Vector2{3, 1}));
    EXPECT_EQ(m->Body()->Velocity(), Vector2{});
    // Drag: acceleration / speed squared, the speed drawn at 1.2.
    EXPECT_NEAR(m->Body()->LinearDrag(), 12 / (1.2f * 1.2f), 1e-4f);
    // The hitbox stands on the sprite's origin: 16 pixels at 24 per unit.
    const float side = 16.0f / 24.0f;
    EXPECT_TRUE(m->Hitbox()->IsTrigger());
    EXPECT_EQ(m->Hitbox()->Size(), (Vector2{side, side}));
    EXPECT_EQ(m->Hitbox()->Offset(), (Vector2{0, side / 2}));
    // The legs' radius is the width / 2.5, here 0.667 / 2.5 = 0.267, and the size is the circle's
    // diameter.
    EXPECT_NEAR(m->Size().x, 2 * side / 2.5f, 1e-5f) << "the legs: a circle of the hitbox's width / 2.5";
    EXPECT_EQ(m->CenterTransform()->Position().XY(), (Vector2{3, 1 + side / 2}));
    // In the grid: a query around it finds it.
    const auto near = manager->Grid()->FindNearbyInRadius({3, 1}, 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], static_cast<ISpatialHashGridClient*>(m));
}

TEST_F(MonsterTest, SecondLifeReusesTheObjectWithOneCentreChild) {
    auto* m = Spawn(MELEE, {3, 1});
    // The manager runs the routine, since its last step switches off the monster's own object.
    manager->StartRoutine(m->Killed(false));
    Frames(40, 0.02);
    EXPECT_FALSE(m->GetGameObject()->ActiveSelf());
    auto* again = Spawn(MELEE, {-2, 2});
    EXPECT_EQ(again, m);
    int centres = 0;
    // The centre child is made in the first life. A set-up that made it again would leave one more
    // child with each life.
    for (size_t i = 0; i < m->GetGameObject()->ChildCount(); ++i)
        centres += m->GetGameObject()->Child(i)->Name() == "Center Transform";
    EXPECT_EQ(centres, 1);
    // Half of the hitbox's height, 16 / 24 / 2 = 16 / 48, above the new position.
    EXPECT_EQ(m->CenterTransform()->Position().XY(), (Vector2{-2, 2 + 16.0f / 48.0f}));
}

TEST_F(MonsterTest, BlueprintOfAnotherKindIsRefusedBeforeAnythingIsArmed) {
    // A ranged blueprint handed to the melee group.
    EXPECT_EQ(Spawn(MELEE, {3, 1}, &ranged), nullptr);
    bool logged = false;
    for (const auto& e : log.Entries()) logged |= e.text.find("it is not a MeleeMonsterBlueprint") != std::string::npos;
    EXPECT_TRUE(logged);
    // The refusal has to come before the living list and the grid are touched. A monster listed
    // there while it sits in the pool would be found by queries and sweeps.
    EXPECT_EQ(manager->GetActiveMonsterCount(), 0);
    EXPECT_TRUE(manager->Grid()->FindNearbyInRadius({3, 1}, 2).empty());
    MonsterPool* pool = manager->GetMonsterPool(MELEE);
    EXPECT_EQ(pool->CountActive(), 0);
    EXPECT_EQ(pool->CountInactive(), 1) << "back in its pool";
    // The pool's monster still serves a right blueprint.
    EXPECT_NE(Spawn(MELEE, {3, 1}), nullptr);
}

TEST_F(MonsterTest, SpeedDrawAtOrBelowZeroIsClampedToAFiniteDrag) {
    // A drag of acceleration / speed squared grows without bound as the speed nears zero, and
    // squaring hides a negative sign. The speed is therefore raised to MIN_MOVE_SPEED before the
    // division.
    engine::Random::Script({-0.05f});
    Monster* m = manager->SpawnMonster(MELEE, {3, 1}, &melee, 0, -1.2f);
    ASSERT_NE(m, nullptr);
    const float drag = m->Body()->LinearDrag();
    EXPECT_TRUE(std::isfinite(drag));
    EXPECT_NEAR(drag, 12 / (Monster::MIN_MOVE_SPEED * Monster::MIN_MOVE_SPEED), 1);
    // A few physics steps show that the body can work with the resulting drag.
    Steps(5);
    EXPECT_TRUE(std::isfinite(m->Body()->Velocity().x));
}

TEST_F(MonsterTest, HitsLowerHealthRaiseOnDamagedAndKnockBackByTheDragsRoot) {
    auto* m = Spawn(MELEE, {3, 1});
    std::vector<float> seen;
    // Listeners get the health left after the hit, not the damage: 10 - 3 = 7, then 7 - 2 = 5.
    m->OnDamaged().Add([&](Monster*, float hp) { seen.push_back(hp); });
    m->TakeDamage(3, {});
    EXPECT_EQ(m->Body()->Velocity(), Vector2{}) << "no knockback, no push";
    m->TakeDamage(2, {0, 1});
    EXPECT_EQ(seen, (std::vector<float>{7, 5}));
    // The push is the knockback times the root of the drag, so a monster with more drag is still
    // moved. Here it is about sqrt(8.33) = 2.89 upwards.
    EXPECT_NEAR(m->Body()->Velocity().y, std::sqrt(m->Body()->LinearDrag()), 1e-4f);
    EXPECT_TRUE(m->Alive());
    // A number for each hit, at the sprite.
    DamageTextPool* numbers = manager->TextPool();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->CountActive(), 2);
    auto* shown = numbers->GetGameObject()->GetComponentInChildren<DamageText>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Text()->Text(), "3");
    EXPECT_EQ(shown->GetTransform()->Position().XY(), (Vector2{3, 1}));
    Frames(40, 0.02);
    EXPECT_EQ(numbers->CountActive(), 0) << "back in their pool after half a second";
}

TEST_F(MonsterTest, HitsOnADyingMonsterShowNoNumberAndRaiseNothing) {
    auto* m = Spawn(MELEE, {3, 1});
    // 0.99 misses the gem's chance, so the kill drops nothing.
    engine::Random::Script({0.99f});
    m->TakeDamage(10, {});
    int events = 0;
    // The listener is added after the lethal hit, so it would hear nothing but the second one.
    m->OnDamaged().Add([&](Monster*, float) { ++events; });
    m->TakeDamage(5, {1, 0});
    EXPECT_EQ(events, 0);
    // The one number shown belongs to the lethal hit.
    EXPECT_EQ(manager->TextPool()->CountActive(), 1);
    EXPECT_EQ(m->Body()->Velocity(), Vector2{});
}

TEST_F(MonsterTest, HitFlashesWhiteForAShortWhileAndANewHitRestartsIt) {
    auto* m = Spawn(MELEE, {3, 1});
    // Taken before the first hit, so that the end of the flash can be compared with the material
    // the monster really had.
    engine::Material* normal = m->SpriteRenderer()->SharedMaterial();
    engine::Material* white = engine::AssetDatabase::Load<engine::Material>("battle/materials/monster_flash.json");
    ASSERT_NE(white, nullptr);
    EXPECT_NE(white, normal);
    m->TakeDamage(1, {});
    EXPECT_EQ(m->SpriteRenderer()->SharedMaterial(), white);
    Frames(6, 0.02);  // 0.12 s
    m->TakeDamage(1, {});
    Frames(6, 0.02);
    // 0.24 s have passed since the first hit and 0.12 s since the second. Three more frames make
    // 0.18 s after the second, and the flash is over. Without the restart it would have ended
    // before this check.
    EXPECT_EQ(m->SpriteRenderer()->SharedMaterial(), white) << "restarted by the second hit";
    Frames(3, 0.02);
    EXPECT_EQ(m->SpriteRenderer()->SharedMaterial(), normal);
}

TEST_F(MonsterTest, ExactLethalHitDiesOnceAndCountsOneKillAtTheEnd) {
    auto* m = Spawn(MELEE, {3, 1});
    std::vector<std::string> order;
    m->OnDamaged().Add([&](Monster*, float hp) { order.push_back("damaged " + std::to_string(static_cast<int>(hp))); });
    m->OnKilled().Add([&](Monster*) { order.push_back("killed"); });
    engine::Random::Script({0.99f});  // the gem draw: nothing drops
    // The damage equals the health, so this also pins that reaching exactly 0 is a death.
    m->TakeDamage(10, {});
    EXPECT_FALSE(m->Alive());
    EXPECT_FALSE(manager->LivingMonsters().Contains(m)) << "out of the living list at once";
    // With the hitbox off, shots and blades no longer meet the dying monster, although its legs
    // stay in the world.
    EXPECT_FALSE(m->Hitbox()->Enabled());
    EXPECT_EQ(order, (std::vector<std::string>{"damaged 0"}));
    m->TakeDamage(10, {});  // a second hit in the same step is ignored
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(engine::Random::ScriptedRemaining(), 0u) << "one loot draw";

    Frames(9, 0.02);  // the melee template has death particles of 0.45 s
    // After 0.18 s the particles still run, so the killed event has not been raised.
    EXPECT_EQ(order.size(), 1u);
    auto* legs = m->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(legs, nullptr);
    EXPECT_TRUE(legs->IsInWorld()) << "the dying body still stands in the crowd";
    Frames(20, 0.02);
    // 29 frames are 0.58 s, past the 0.45 s of the particles.
    EXPECT_EQ(order, (std::vector<std::string>{"damaged 0", "killed"}));
    EXPECT_EQ(stats->MonstersKilled(), 1);
    EXPECT_EQ(m->OnKilled().Count(), 0) << "one-shot listeners";
    EXPECT_EQ(m->OnDamaged().Count(), 1) << "damage listeners carry over";
    EXPECT_FALSE(m->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(legs->IsInWorld());
    // The grid has to let go of the monster as well, or a query would find an object that is back
    // in the pool.
    EXPECT_TRUE(manager->Grid()->FindNearbyInRadius({3, 1}, 2).empty());
}

TEST_F(MonsterTest, DeathParticlesHideTheSpriteUntilTheyEndThenItReturns) {
    auto* m = Spawn(MELEE, {3, 1});
    auto* particles = m->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    const float d = particles->Duration();
    engine::Random::Script({0.99f});
    m->TakeDamage(50, {});
    EXPECT_TRUE(particles->IsPlaying());
    Frames(8, 0.02);  // 0.16 s: the flash is over
    // The cast asks for Enabled as Component declares it.
    EXPECT_FALSE(static_cast<engine::Component*>(m->SpriteRenderer())->Enabled());
    // Despawned d after the lethal hit, with the sprite shown again.
    const int total = static_cast<int>(std::ceil(d / 0.02f)) + 1;
    // For a duration of 0.45 s the total is 23 + 1 = 24 frames, of which 8 have already run.
    Frames(total - 8, 0.02);
    EXPECT_FALSE(m->GetGameObject()->ActiveSelf());
    // The object is used again, so a sprite left hidden would make the next life invisible.
    EXPECT_TRUE(static_cast<engine::Component*>(m->SpriteRenderer())->Enabled());
}

TEST_F(MonsterTest, KillNotCreditedDropsNothingAndCountsNothingButStillRaisesKilled) {
    auto* m = Spawn(MELEE, {3, 1});
    int killed = 0;
    m->OnKilled().Add([&](Monster*) { ++killed; });
    manager->KillAllMonsters();
    EXPECT_EQ(engine::Random::ScriptedRemaining(), 0u);
    // The event is raised at the end of the sequence, here too, so the frames have to run before
    // the count is checked.
    Frames(40, 0.02);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(stats->MonstersKilled(), 0);
}

TEST_F(MonsterTest, KilledMonsterDropsTheDrawnGemWithItsAnimation) {
    // A single entry with a chance of 0.5: a draw of 0.2 falls within it and yields the blue gem.
    melee.gemLootTable.lootTable = {{GemType::Blue2, 0.5f}};
    auto* m = Spawn(MELEE, {3, 1});
    engine::Random::Script({0.2f});
    m->TakeDamage(99, {});
    // Dropped gems are children of an object named Gems below the manager. The drop happens with
    // the lethal hit, so no frame has to run first.
    auto gems = manager->GetGameObject()->Find("Gems");
    ASSERT_NE(gems, nullptr);
    ASSERT_EQ(gems->ChildCount(), 1u);
    auto* g = gems->Child(0)->GetComponent<battle_test::TestGem>();
    EXPECT_EQ(g->type, GemType::Blue2);
    EXPECT_TRUE(g->animated);
    EXPECT_EQ(g->GetTransform()->Position().XY(), (Vector2{3, 1}));
}

TEST_F(MonsterTest, MeleeStrikesOncePerPeriodOfContactAndKeepsTheRemainder) {
    melee.atkspeed = 2;       // a period of 0.5 s
    melee.acceleration = 0;   // it stays where it is put
    PlacePlayer({0, 0});
    auto* m = Spawn<MeleeMonster>(MELEE, {6, 0});
    ASSERT_NE(m, nullptr);
    const float full = player->CurrentHealth();
    Frames(65, 0.02);  // 1.3 s apart: several periods
    EXPECT_FLOAT_EQ(player->CurrentHealth(), full);
    // The timer goes on running without contact and is not stopped at one period.
    EXPECT_NEAR(m->TimeSinceLastAttack(), 1.3f, 1e-3f);
    m->Body()->SetPosition({0.3f, 0});
    Frames(2, 0.02);
    // One strike of 4, although 1.3 s hold two whole periods: time spent apart is not paid out as
    // extra strikes.
    EXPECT_FLOAT_EQ(full - player->CurrentHealth(), 4) << "strikes at once on contact";
    // 1.3 less two periods of 0.5 leaves 0.3, and one more frame makes 0.32. The tolerance is
    // about one frame, for the step in which the contact is noticed.
    EXPECT_NEAR(m->TimeSinceLastAttack(), 0.32f, 0.021f) << "the remainder of 1.3 by 0.5, not 0";
    const float before = player->CurrentHealth();
    Frames(50, 0.02);  // one second of lasting contact
    // Keeping the remainder holds the rhythm steady: one second of contact has two periods, so two
    // strikes of 4.
    EXPECT_FLOAT_EQ(before - player->CurrentHealth(), 8);
}

TEST_F(MonsterTest, MeleeContactWithAnotherLayerDealsNothing) {
    // The monster now strikes just the Chest layer, which the player touching it is not on.
    melee.meleeLayer = engine::LayerMask::Of(engine::LayerNames::Find("Chest"));
    Spawn<MeleeMonster>(MELEE, {0.3f, 0});
    const float full = player->CurrentHealth();
    Frames(60, 0.02);
    EXPECT_FLOAT_EQ(player->CurrentHealth(), full);
}

TEST_F(MonsterTest, RangedMonsterStopsInRangeShootsWhenDueAndWalksAfterTimeAway) {
    auto* m = Spawn<RangedMonster>(RANGED, {4, 0});
    ASSERT_NE(m, nullptr);
    // The first index, because the set-up of this monster registers the first projectile template
    // with a fresh manager.
    EXPECT_EQ(m->ProjectileIndex(), 0);
    Frames(1, 0.02);
    EXPECT_EQ(m->GetState(), RangedMonster::State::Shooting) << "within range at its first step";
    // The first shot when the timer, from 0 at construction, reaches 1 / atkspeed.
    Frames(49, 0.02);
    auto* shots = manager->GetProjectilePool(0);
    ASSERT_NE(shots, nullptr);
    // The 50 frames so far make 1 s, the whole period. Two more leave room for rounding in the
    // timer.
    Frames(2, 0.02);
    ASSERT_EQ(shots->CountActive(), 1);
    // The pool hands out the base type; the cast reaches the test class that records its launch.
    auto* shot = dynamic_cast<battle_test::TestProjectile*>(shots->GetGameObject()->GetComponentInChildren<Projectile>());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->launches, 1);
    // The shot flies left, from x 4 towards the player at the origin.
    EXPECT_NEAR(shot->launched.x, -1, 1e-3f);
    EXPECT_FLOAT_EQ(shot->damage, 4);

    // Out of range for less than the allowed time: still shooting.
    PlacePlayer({-6, 0});
    // 0.8 s out of range is not long enough to give up. With 15 more frames it is 1.1 s, and the
    // monster walks again.
    Frames(40, 0.02);
    EXPECT_EQ(m->GetState(), RangedMonster::State::Shooting);
    Frames(15, 0.02);
    EXPECT_EQ(m->GetState(), RangedMonster::State::Walking);
}

TEST_F(MonsterTest, ThrowingMonsterLeadsAMovingPlayerAndThrowsAtItsFeetWhenItDies) {
    auto* m = Spawn<ThrowingMonster>(THROWING, {3, 0});
    ASSERT_NE(m, nullptr);
    // Called directly, so the test does not have to wait for the monster's throw timer.
    m->LaunchThrowable({1, 1});
    auto* t = manager->GetGameObject()->GetComponentInChildren<battle_test::TestThrowable>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->target, (Vector2{1, 1})) << "a standing player is aimed at exactly";

    playerBody->SetVelocity({1, 0});
    m->LaunchThrowable({1, 1});
    std::vector<battle_test::TestThrowable*> all;
    manager->GetGameObject()->GetComponentsInChildren(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->target, (Vector2{3, 1})) << "1 + the velocity x ThrowTime 2";

    // The player stands still again, so the throw at death is not led by any velocity.
    playerBody->SetVelocity({});
    engine::Random::Script({0.99f});
    m->TakeDamage(99, {});
    all.clear();
    manager->GetGameObject()->GetComponentsInChildren(all);
    bool atFeet = false;
    // The throw at death is aimed at (3, 0), the monster's own place. The loop looks through all
    // throwables, so it does not depend on the order in which they are found.
    for (auto* c : all) atFeet |= c->target == Vector2{3, 0};
    EXPECT_TRUE(atFeet);
}

TEST_F(MonsterTest, BoomerangMonsterThrowsOnlyInRangeOncePerPeriod) {
    PlacePlayer({0, 0});
    auto* far = Spawn<BoomerangMonster>(BOOMERANG, {9, 0});
    ASSERT_NE(far, nullptr);
    Frames(100, 0.02);  // 2 s, the throw period, beyond range
    std::vector<battle_test::TestBoomerang*> thrown;
    manager->GetGameObject()->GetComponentsInChildren(thrown);
    EXPECT_TRUE(thrown.empty());
    Nocthar::IDamageable* d = far;
    engine::Random::Script({0.99f});
    d->TakeDamage(99, {});
    // The death has to finish before the next spawn, or the pool could not hand out the same
    // monster.
    Frames(40, 0.02);

    auto* m = Spawn<BoomerangMonster>(BOOMERANG, {3, 0});
    ASSERT_EQ(m, far) << "the same pooled monster";
    const float before = m->TimeSinceLastBoomerangAttack();
    Frames(1, 0.02);
    // Timers carry over: the first throw comes once it reaches 2 s.
    const int due = static_cast<int>(std::ceil((2.0f - before - 0.02f) / 0.02f)) + 1;
    // One frame has already run, and one is added for rounding. With 0.5 s on the timer before, (2
    // - 0.5 - 0.02) / 0.02 = 74, so 75 frames run.
    Frames(due, 0.02);
    manager->GetGameObject()->GetComponentsInChildren(thrown);
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0]->throws, 1);
    // The blade is given the transform of the monster's Hand child to come back to.
    EXPECT_EQ(thrown[0]->back, m->GetGameObject()->Find("Hand")->GetTransform());
}

// A death sequence run on the manager keeps the monster by a generation-checked
// reference: should the monster come back from its pool for a new life meanwhile, the
// old sequence ends without touching it.
TEST_F(MonsterTest, ADeathSequenceEndsQuietlyWhenItsMonsterLivesAgain) {
    auto* m = Spawn(MELEE, {3, 1});
    manager->KillAllMonsters();
    ASSERT_FALSE(m->Alive());
    MonsterPool* pool = manager->GetMonsterPool(MELEE);
    // Returns the monster by hand while its death sequence is still waiting on the manager, which
    // is the overlap under test.
    ASSERT_TRUE(pool->Release(m));
    auto* again = Spawn(MELEE, {-3, 1});
    ASSERT_EQ(again, m);
    int killed = 0;
    // Added in the new life. If the old sequence went on to its end, it would raise this event and
    // put the living monster back in the pool.
    m->OnKilled().Add([&](Monster*) { ++killed; });
    Frames(40, 0.02);
    EXPECT_TRUE(m->Alive());
    EXPECT_TRUE(m->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(manager->LivingMonsters().Contains(m));
    EXPECT_EQ(killed, 0);
}

// A life's set-up makes the hitbox's and the legs' fixtures once each, where and as
// large as the life wants them, and remakes none, even for another blueprint's size.
TEST_F(MonsterTest, EachLifeMakesItsFixturesOnceAndRemakesNoneForTheSameSizes) {
    // Made from a boss's larger sprite but used in the melee group, so the same pooled object has
    // to change its size.
    Nocthar::MeleeMonsterBlueprint big;
    Blueprint(big, "battle/sprites/boss_ravager");
    big.meleeLayer = melee.meleeLayer;
    struct Case {
        const char* life;
        MonsterBlueprint* blueprint;
        uint64_t legsRemade;
    };
    const Case cases[] = {{"the same blueprint again", &melee, 0}, {"a larger sprite", &big, 0}};
    for (const Case& c : cases) {
        auto* m = Spawn(MELEE, {3, 1});
        // Ends the first life at (3, 1), so the object waits in the pool with its colliders out of
        // the world.
        manager->StartRoutine(m->Killed(false));
        Frames(40, 0.02);
        ASSERT_FALSE(m->GetGameObject()->ActiveSelf()) << c.life;
        // This has to be a copy. The reference taken after the spawn reads the live counters, and
        // two references would show a difference of 0 whatever happened.
        const engine::PhysicsFixtureCounts before = engine::PhysicsWorld::Instance().FixtureCounts();
        auto* again = Spawn(MELEE, {-2, 2}, c.blueprint);
        ASSERT_EQ(again, m) << c.life;
        const engine::PhysicsFixtureCounts& after = engine::PhysicsWorld::Instance().FixtureCounts();
        EXPECT_EQ(after.shapeRebuilds - before.shapeRebuilds, c.legsRemade) << c.life;
        // Two fixtures made and none destroyed: each collider gets its final size and place before
        // it enters the world.
        EXPECT_EQ(after.made - before.made, 2 + c.legsRemade) << c.life << ": the legs and the hitbox";
        EXPECT_EQ(after.destroyed - before.destroyed, c.legsRemade) << c.life;
        // Shaped as the sprite, standing on its foot, in the world at the new place.
        const engine::Vector3 sprite = m->SpriteRenderer()->GetBounds().Size();
        EXPECT_EQ(m->Hitbox()->Size(), (Vector2{sprite.x, sprite.y})) << c.life;
        EXPECT_EQ(m->Hitbox()->Offset(), (Vector2{0, sprite.y / 2})) << c.life;
        EXPECT_TRUE(m->Hitbox()->IsInWorld()) << c.life;
        EXPECT_NEAR(m->Size().x, 2 * sprite.x / 2.5f, 1e-5f) << c.life;
        std::vector<engine::Collider2D*> found;
        // The probe lies 0.005 to 0.015 below the top edge. That is inside the hitbox and above
        // the legs, so a hitbox of the old height or place would not give this result.
        engine::Physics2D::OverlapCircleAll({-2, 2 + sprite.y - 0.01f}, 0.005f, engine::LayerMask::All(), found);
        EXPECT_EQ(found, (std::vector<engine::Collider2D*>{m->Hitbox()})) << c.life << ": the hitbox's top edge";
        // The legs: in the world at the new place with the new radius, not where the
        // last life ended or at its size.
        auto* legs = m->GetComponent<engine::CircleCollider2D>();
        ASSERT_NE(legs, nullptr);
        EXPECT_TRUE(legs->IsInWorld()) << c.life;
        EXPECT_NEAR(legs->Radius(), sprite.x / 2.5f, 1e-6f) << c.life;
        // The hitbox starts at the foot, y 2, and the legs' circle around that point reaches below
        // it. A probe just above the circle's lowest point therefore meets the legs alone.
        engine::Physics2D::OverlapCircleAll({-2, 2 - legs->Radius() + 0.01f}, 0.005f, engine::LayerMask::All(), found);
        EXPECT_EQ(found, (std::vector<engine::Collider2D*>{legs})) << c.life << ": the legs' lowest edge, below the hitbox";
        engine::Physics2D::OverlapCircleAll({3, 1}, 0.05f, engine::LayerMask::All(), found);
        EXPECT_TRUE(found.empty()) << c.life << ": nothing left where the last life ended";
        // Ends this life too, so that the next case gets the same object from the pool again.
        manager->StartRoutine(m->Killed(false));
        Frames(40, 0.02);
    }
}
