/*
 * Drives the battle's manager through its spawning, its pools, the screen-wide kills, the grid and
 * the chests and gems. A test calls InitManager first, unless it checks the state before that,
 * then places the player and scripts the random values that the next draws return. Scripted values
 * are taken in the order in which the manager draws, so a test also pins that order. Pools, living
 * monsters and grid are shared state of the one manager, and later steps of a test build on what
 * earlier ones left there.
 */
#include <cmath>
#include <vector>

#include "engine/core/Random.hpp"
#include "game/battle/chests/Chest.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/battle/pools/MonsterPool.hpp"
#include "game/battle/pools/ProjectilePool.hpp"
#include "game/battle/BattleTestSupport.hpp"

using namespace Nocthar;
using battle_test::BattleTest;
using engine::Vector2;

class EntityManagerTest : public BattleTest {
protected:
    // W = 20, H = 10, buffer 2: the spawn outline lies 12 and 7 units from the player.
    static constexpr float OUT_X = 12, OUT_Y = 7;
};

TEST_F(EntityManagerTest, BeforeInitNoMonstersAreCounted) { EXPECT_EQ(manager->GetActiveMonsterCount(), 0); }

TEST_F(EntityManagerTest, InitMeasuresTheScreenAndMakesOnePoolPerGroupPlusTheBosses) {
    InitManager();
    EXPECT_FLOAT_EQ(manager->ScreenWidthWorldSpace(), 20);
    EXPECT_FLOAT_EQ(manager->ScreenHeightWorldSpace(), 10);
    // Half the diagonal of the 20 x 10 screen: sqrt(400 + 100) / 2, about 11.18.
    EXPECT_NEAR(manager->MinSpawnDistance(), std::sqrt(500.0f) / 2, 1e-4f);
    // Indices 0 to 3 are the monster groups and 4 is the boss pool. The next index gives null.
    for (int i = 0; i <= 4; ++i) EXPECT_NE(manager->GetMonsterPool(i), nullptr) << i;
    EXPECT_EQ(manager->GetMonsterPool(5), nullptr);
    EXPECT_EQ(manager->GetMonsterPool(4)->Prefab(), bossTemplate.get());
    EXPECT_EQ(manager->GetMonsterPool(0)->GetGameObject()->Name(), "Monsters");
}

TEST_F(EntityManagerTest, UniformSpawnLiesOnTheOutlineBeyondTheScreen) {
    InitManager();
    PlacePlayer({1, -1});
    struct Case {
        int side;
        float u;
        Vector2 expected;
    };
    // Sides 0 to 3 are left, up, right and down. The offset u runs along the chosen side, measured
    // from the player: for side 0, (1 - 12, -1 + 3.5) = (-11, 2.5). The last two cases reach the
    // same corner, (13, -8), from two sides, so the ends of the sides count as part of the
    // outline.
    for (const Case c : {Case{0, 3.5f, {1 - OUT_X, -1 + 3.5f}}, Case{1, -9, {1 - 9, -1 + OUT_Y}},
                         Case{2, -OUT_Y, {1 + OUT_X, -1 - OUT_Y}}, Case{3, OUT_X, {1 + OUT_X, -1 - OUT_Y}}}) {
        engine::Random::Script({c.side, c.u});
        EXPECT_EQ(manager->GetRandomMonsterSpawnPosition(), c.expected) << c.side;
    }
}

TEST_F(EntityManagerTest, MovingPlayerGetsMonstersFromTheSidesItFaces) {
    InitManager();
    playerBody->SetVelocity({0, 3});
    // Only "up" faces the motion: every draw lands there.
    for (float r : {0.0f, 0.5f, 1.0f}) {
        // The first value picks the side by weight, the second is the offset along it.
        engine::Random::Script({r, 4.0f});
        EXPECT_EQ(manager->GetRandomMonsterSpawnPositionPlayerVelocity(), (Vector2{4, OUT_Y})) << r;
    }
    // Diagonal: up and right share the draw by their dots (0.707 each).
    playerBody->SetVelocity({2, 2});
    // The running sum takes up before right: 0.7 is still below up's 0.707, while 0.72 further
    // down has passed it and falls to right.
    engine::Random::Script({0.7f, 1.0f});
    EXPECT_EQ(manager->GetRandomMonsterSpawnPositionPlayerVelocity(), (Vector2{1, OUT_Y}));
    engine::Random::Script({0.72f, 1.0f});
    EXPECT_EQ(manager->GetRandomMonsterSpawnPositionPlayerVelocity(), (Vector2{OUT_X, 1}));
    // A draw of the whole total matches no running sum: the last side with weight.
    const float total = 2 * std::sqrt(0.5f);
    engine::Random::Script({total, 1.0f});
    EXPECT_EQ(manager->GetRandomMonsterSpawnPositionPlayerVelocity(), (Vector2{OUT_X, 1}));
}

TEST_F(EntityManagerTest, NoWeightAtAllFallsBackToTheUniformPlacement) {
    InitManager();
    // A standing player has no facing side: uniform side 1 (up) then its offset.
    engine::Random::Script({0.0f, 1, 2.0f});
    EXPECT_EQ(manager->GetRandomMonsterSpawnPositionPlayerVelocity(), (Vector2{2, OUT_Y}));
    // All three values are used up, so the weighted draw is taken even when no side has weight,
    // and the uniform draws come after it.
    EXPECT_EQ(engine::Random::ScriptedRemaining(), 0u);
}

TEST_F(EntityManagerTest, ADirectionWeightOfZeroDividesNothing) {
    // A new manager with a direction weight of 0 has to be in place before InitManager sets it up.
    MakeManager(2, 0);
    InitManager();
    playerBody->SetVelocity({-1, 0});
    // Nothing is scripted here, so 50 real draws look for a position that is not finite or not on
    // the left side.
    for (int i = 0; i < 50; ++i) {
        const Vector2 p = manager->GetRandomMonsterSpawnPositionPlayerVelocity();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_FLOAT_EQ(p.x, -OUT_X);
    }
}

TEST_F(EntityManagerTest, RandomPositionSpawnUsesTheVelocityOnlyWhenMoving) {
    InitManager();
    engine::Random::Script({2, 0.0f, 1.2f});  // uniform: side right, offset 0, speed
    Monster* a = manager->SpawnMonsterRandomPosition(MELEE, &melee, 0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Position(), (Vector2{OUT_X, 0}));
    playerBody->SetVelocity({-1, 0});
    engine::Random::Script({0.5f, 0.0f, 1.2f});  // weighted: only left
    Monster* b = manager->SpawnMonsterRandomPosition(MELEE, &melee, 0, 0);
    ASSERT_NE(b, nullptr);
    // The same call now goes through the weighted draw: a player moving left leaves the left side
    // as the one with weight, so 0.5 lands there.
    EXPECT_EQ(b->Position(), (Vector2{-OUT_X, 0}));
}

TEST_F(EntityManagerTest, ATemplateGetsOnePoolForTheRunPerKind) {
    InitManager();
    EXPECT_EQ(manager->AddPoolForProjectile(projectile), 0);
    // Registering a template again returns the index it already has instead of making a second
    // pool.
    EXPECT_EQ(manager->AddPoolForProjectile(projectile), 0);
    EXPECT_EQ(manager->AddPoolForProjectile(throwable), 1);
    // The throwable template has index 1 among the projectile pools and 0 among the throwable
    // pools, so an index means something only together with its kind.
    EXPECT_EQ(manager->AddPoolForThrowable(throwable), 0) << "counted separately per kind";
    EXPECT_EQ(manager->AddPoolForBoomerang(boomerang), 0);
    EXPECT_EQ(manager->AddPoolForProjectile(nullptr), -1);
    // An index outside the list, such as the -1 that a null template gets, spawns nothing and
    // returns null.
    EXPECT_EQ(manager->SpawnProjectile(-1, {}, 1, 0, 1, {}), nullptr);
    EXPECT_EQ(manager->SpawnProjectile(7, {}, 1, 0, 1, {}), nullptr);
    std::vector<ProjectilePool*> pools;
    manager->GetGameObject()->GetComponents(pools);
    // The pools are components of the manager's own object. The two counted here belong to the two
    // templates registered as projectiles.
    EXPECT_EQ(pools.size(), 2u);
    // A second monster of the same kind shares its first one's pool.
    auto* r1 = Spawn(RANGED, {3, 0});
    auto* r2 = Spawn(RANGED, {-3, 0});
    ASSERT_TRUE(r1 && r2);
    pools.clear();
    manager->GetGameObject()->GetComponents(pools);
    EXPECT_EQ(pools.size(), 2u);
}

TEST_F(EntityManagerTest, ScreenWideDamageHitsJustBeyondTheEdgeButNotOneUnitBeyond) {
    InitManager();
    // The screen reaches 10 units sideways and 5 up and down, and the sweep goes 1 further: 10.9
    // is below 11 and 5.9 below 6, but 6 is not below 6.
    auto* in = Spawn(MELEE, {10.9f, 0});
    auto* out = Spawn(MELEE, {0, 6});
    auto* below = Spawn(MELEE, {0, -5.9f});
    ASSERT_TRUE(in && out && below);
    manager->DamageAllVisibileEnemies(3);
    EXPECT_FLOAT_EQ(in->HP(), 7);
    EXPECT_FLOAT_EQ(out->HP(), 10) << "exactly 1 beyond: spared";
    EXPECT_FLOAT_EQ(below->HP(), 7);
    EXPECT_EQ(in->Body()->Velocity(), Vector2{}) << "no knockback";
    // A lethal sweep walks a copy: every monster is reached although they leave the list.
    engine::Random::Script({0.99f, 0.99f});
    // The two scripted values of 0.99 serve the gem draws of the two kills, so no gem drops.
    manager->DamageAllVisibileEnemies(100);
    EXPECT_FALSE(in->Alive());
    EXPECT_FALSE(below->Alive());
    EXPECT_TRUE(out->Alive());
}

TEST_F(EntityManagerTest, KillAllMonstersSparesBossesAndCreditsNoOne) {
    InitManager();
    auto* m = Spawn(MELEE, {3, 0});
    engine::Random::Script({1.0f});
    // Group 4 is the boss pool. The scripted 1.0 above is the boss's speed draw.
    Monster* b = manager->SpawnMonster(4, {-3, 0}, &boss, 0, 0);
    ASSERT_TRUE(m && b);
    manager->KillAllMonsters();
    EXPECT_FALSE(m->Alive());
    EXPECT_TRUE(b->Alive());
    // 40 frames of 0.02 s are 0.8 s, enough for the death sequence to end. A kill is counted at
    // that end, so checking earlier would prove nothing.
    Frames(40, 0.02);
    EXPECT_EQ(stats->MonstersKilled(), 0);
    EXPECT_EQ(manager->GetActiveMonsterCount(), 1);
}

TEST_F(EntityManagerTest, GridFollowsThePlayerWhenItNearsTheEdge) {
    InitManager();
    auto* m = Spawn(MELEE, {16, 0});
    ASSERT_NE(m, nullptr);
    const auto start = manager->Grid()->Bounds();
    // The grid starts as a square of 40 x 40 units around the player at the origin.
    EXPECT_EQ(start[0], (Vector2{-20, -20}));
    PlacePlayer({5, 0});
    Frame();
    EXPECT_EQ(manager->Grid()->Bounds()[0], start[0]) << "not at a border cell yet";
    PlacePlayer({20.5f, 0});
    Frame();
    // The grid is centred on the player again and keeps its size: 20.5 - 20 = 0.5 and 20.5 + 20 =
    // 40.5.
    EXPECT_EQ(manager->Grid()->Bounds()[0], (Vector2{0.5f, -20}));
    EXPECT_EQ(manager->Grid()->Bounds()[1], (Vector2{40.5f, 20}));
    // The monster was filed again.
    EXPECT_EQ(manager->Grid()->FindNearbyInRadius(m->Position(), 0.5f).size(), 1u);
}

TEST_F(EntityManagerTest, ChestsRingBeyondTheScreenAndAvoidEachOther) {
    InitManager();
    // Chests lie at least half the diagonal plus the buffer of 2 away, about 13.18 units.
    const float inner = manager->MinSpawnDistance() + 2;
    // A chest draws the distance beyond the inner ring first, then its direction.
    engine::Random::Script({0.0f, Vector2{1, 0}});
    Chest* a = manager->SpawnChest(nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTransform()->Position().XY(), (Vector2{inner, 0}));
    // The second lands 0.3 from the first and is placed again, at the far edge.
    engine::Random::Script({0.3f, Vector2{1, 0}, 5.0f, Vector2{0, -1}});
    // The first pair of draws puts the chest too close to the other one and is thrown away. The
    // second pair gives about 13.18 + 5 = 18.18 units straight down.
    Chest* b = manager->SpawnChest(nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTransform()->Position().XY(), (Vector2{0, -(inner + 5)}));
    EXPECT_EQ(manager->Chests().Count(), 2);
    manager->DespawnChest(a);
    EXPECT_EQ(manager->Chests().Count(), 1);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
}

TEST_F(EntityManagerTest, StartingGemsSpreadBetweenOneAndHalfTheDiagonal) {
    InitManager();
    PlacePlayer({2, 2});
    const float outer = manager->MinSpawnDistance();
    // Each gem draws a direction, then the square of its distance. The root of an evenly drawn
    // square spreads gems evenly over the area instead of crowding them near the player. The
    // values 1 and outer * outer give the nearest and the farthest place.
    engine::Random::Script({Vector2{0, 1}, 1.0f, Vector2{-1, 0}, outer * outer});
    manager->SpawnGemsAroundPlayer(2, GemType::Green10);
    std::vector<battle_test::TestGem*> gems;
    manager->GetGameObject()->GetComponentsInChildren(gems);
    ASSERT_EQ(gems.size(), 2u);
    EXPECT_EQ(gems[0]->GetTransform()->Position().XY(), (Vector2{2, 3}));
    EXPECT_NEAR(gems[1]->GetTransform()->Position().x, 2 - outer, 1e-4f);
    for (auto* g : gems) {
        EXPECT_EQ(g->type, GemType::Green10);
        // Gems laid out at the start appear without the animation that a killed monster's gem
        // gets.
        EXPECT_FALSE(g->animated);
    }
}

// Filling for a crowd: each group for the director's reserve, and the pools of what is
// fired as they appear, a grenade's for its ring.
TEST_F(EntityManagerTest, ACrowdFillsTheGroupsForTheirShareAndWhatIsFiredWhenItsPoolIsMade) {
    InitManager();
    const int32_t before = manager->AddPoolForProjectile(projectile);
    EXPECT_EQ(manager->GetProjectilePool(before)->CountAll(), 0) << "no crowd yet: nothing is made";

    // The first number is the whole crowd, the second how many monsters each group's pool is
    // filled to.
    manager->ReserveCrowd(40, 13);
    EXPECT_EQ(manager->ReservedCrowd(), 40);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(manager->GetMonsterPool(g)->CountAll(), 13) << g;
    EXPECT_EQ(manager->GetMonsterPool(4)->CountAll(), 0) << "bosses come one at a time";
    EXPECT_EQ(manager->GetActiveMonsterCount(), 0) << "filling spawns nothing";
    // The expected fill is asked from FiredReserve, so the checks below stay right when its
    // formula changes.
    const int32_t fired = EntityManager::FiredReserve(40);
    EXPECT_EQ(manager->GetProjectilePool(before)->CountAll(), fired) << "a pool made before is filled now";

    // Made later, as a grenade's fragments: a ring per thrown grenade; registered again
    // with a bigger ring (an upgrade) it fills for that, never shrinks for a smaller.
    auto fragment = engine::Template::FromJson(
        R"({"type": "Template", "root": {"name": "Fragment", "components": [{"type": "TestProjectile"}]}})");
    ASSERT_TRUE(fragment);
    // The second argument is how many pieces one throw releases, and it multiplies the reserve.
    const int32_t ring = manager->AddPoolForProjectile(fragment.get(), 3);
    EXPECT_EQ(manager->GetProjectilePool(ring)->CountAll(), 3 * fired);
    EXPECT_EQ(manager->AddPoolForProjectile(fragment.get(), 5), ring);
    EXPECT_EQ(manager->GetProjectilePool(ring)->CountAll(), 5 * fired);
    manager->AddPoolForProjectile(fragment.get(), 2);
    EXPECT_EQ(manager->GetProjectilePool(ring)->CountAll(), 5 * fired);

    // A smaller crowd later changes nothing; a bigger one fills up to its numbers.
    manager->ReserveCrowd(20, 7);
    EXPECT_EQ(manager->ReservedCrowd(), 40);
    EXPECT_EQ(manager->GetMonsterPool(0)->CountAll(), 13);
    manager->ReserveCrowd(80, 25);
    // The pool is topped up from 13 to 25, not filled with 25 more.
    EXPECT_EQ(manager->GetMonsterPool(0)->CountAll(), 25);
    // The pool keeps the largest ring it was registered with, 5, although the last registration
    // asked for 2.
    EXPECT_EQ(manager->GetProjectilePool(ring)->CountAll(), 5 * EntityManager::FiredReserve(80));
}
