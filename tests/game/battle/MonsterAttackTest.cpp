// The monsters' attacks with the real shots, throwables and blades of the content.
#include "engine/assets/AssetDatabase.hpp"
#include "game/battle/BattleTestSupport.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/battle/pools/ProjectilePool.hpp"

using namespace Nocthar;
using battle_test::BattleTest;
using engine::Vector2;

class MonsterAttackTest : public BattleTest {
protected:
    static engine::Template* Content(const char* name) {
        return engine::AssetDatabase::Load<engine::Template>(std::string("battle/templates/") + name + ".json");
    }
    // Seconds until the standing player is first hurt by a monster of the group placed
    // three units away, or -1 within the limit.
    float FirstHurt(int group, float limit) {
        InitManager();
        PlacePlayer({0, 0});
        Spawn(group, {3, 0});
        for (int f = 1; f <= static_cast<int>(limit * 50); ++f) {
            Frame(0.02);
            playerBody->SetVelocity({});
            PlacePlayer({0, 0});
            if (player->CurrentHealth() < player->MaxHealth()) return static_cast<float>(f) * 0.02f;
        }
        return -1;
    }
};

TEST_F(MonsterAttackTest, RangedMonstersShootTheirShot) {
    ranged.projectilePrefab = Content("projectile");
    ASSERT_NE(ranged.projectilePrefab, nullptr);
    const float t = FirstHurt(RANGED, 4);
    // A second to the first shot, then three units at four a second.
    EXPECT_GT(t, 1.5f);
    EXPECT_LT(t, 2.3f);
}

TEST_F(MonsterAttackTest, ThrowingMonstersThrowAGrenadeWhoseFragmentsHit) {
    throwing.throwablePrefab = Content("grenade");
    ASSERT_NE(throwing.throwablePrefab, nullptr);
    // A second to the throw, 2.7 s of bouncing and rolling, then the ring of fragments.
    const float t = FirstHurt(THROWING, 6);
    EXPECT_GT(t, 3.5f);
    EXPECT_LT(t, 4.2f);
}

TEST_F(MonsterAttackTest, BoomerangMonstersThrowTheirBlade) {
    boomer.boomerangPrefab = Content("boomerang");
    ASSERT_NE(boomer.boomerangPrefab, nullptr);
    // Two seconds to the throw at 0.5 a second, then the blade sweeps over the player.
    const float t = FirstHurt(BOOMERANG, 4);
    EXPECT_GT(t, 2);
    EXPECT_LT(t, 2.6f);
}
