// The run's pools are filled at set-up from the level's own numbers, so that the fight
// makes no objects while it plays: what each pool is filled to, that a run starts with
// them filled, and that the level's chest batches and a weapon picked later find their
// objects made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/pools/BoomerangPool.hpp"
#include "game/battle/pools/ChestPool.hpp"
#include "game/battle/pools/CoinPool.hpp"
#include "game/battle/pools/MonsterPool.hpp"
#include "game/battle/pools/DamageTextPool.hpp"
#include "game/battle/pools/ExpGemPool.hpp"
#include "game/battle/pools/ProjectilePool.hpp"
#include "game/battle/pools/ThrowablePool.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/LevelManager.hpp"
#include "game/run/RunFixture.hpp"
#include "game/scenes/GameScene.hpp"

using namespace Nocthar;

TEST(RunPoolReserveNumbers, FollowTheLevelAndTheLimitWithinTheCap) {
    struct Case {
        const char* what;
        float levelTime, chestSpawnDelay, chestSpawnAmount;
        size_t miniBosses;
        int32_t initialGems, limit;
        int32_t gems, texts, chests, fired;
        // The spawn table's rate from the level's start to its end (none when both are
        // 0), and whether the bosses have blueprints.
        float rateAtStart = 0, rateAtEnd = 0;
        bool bosses = false;
    };
    const Case cases[] = {
        // 20 batches of 2, the starting chest, a mini boss and the final boss.
        {"the level's numbers without a table", 600, 30, 2, 1, 25, 200, 425, 400, 43, 66},
        {"a batch of 2.5 brings 3 chests", 600, 30, 2.5f, 1, 25, 200, 425, 400, 63, 66},
        {"a batch falling due after the level's end is not counted", 599, 30, 2, 0, 0, 10, 20, 20, 40, 18},
        {"no batches and no limit", 600, 0, 2, 2, 5, 0, 5, 0, 4, 16},
        {"a negative limit counts as none", 600, 30, 0, 0, 5, -50, 5, 0, 2, 16},
        // Damage numbers follow the field (two a monster) beyond the cap, up to the pool's
        // maximum size.
        {"numbers beyond the cap stop at it", 600, 0.01f, 2, 0, 900, 4000, EntityManager::RESERVE_CAP, 8000,
         EntityManager::RESERVE_CAP, EntityManager::RESERVE_CAP},
        {"damage numbers stop at the pool's maximum", 600, 30, 2, 0, 0, 20000, EntityManager::RESERVE_CAP, 10000, 42,
         EntityManager::RESERVE_CAP},
        // Gems: one for each monster the table can spawn (1 to 4 a second over 60 s is
        // 150, and one for the director's leftover), for each boss, and the starting 25.
        {"every monster the table can spawn drops a gem", 60, 30, 2, 0, 25, 20, 176, 40, 6, 21, 1, 4},
        {"and every boss", 60, 30, 2, 1, 25, 20, 178, 40, 7, 21, 1, 4, true},
        {"a table spawning fewer than twice the limit keeps the crowd's", 60, 30, 2, 0, 0, 50, 100, 100, 6, 28, 0.5f,
         0.5f},
        {"the shipped tables' ten minutes pass the cap", 600, 30, 2, 1, 25, 200, EntityManager::RESERVE_CAP, 400, 43, 66,
         1, 4, true},
    };
    for (const Case& c : cases) {
        LevelBlueprint level;
        BossMonsterBlueprint boss;
        level.levelTime = c.levelTime;
        level.chestSpawnDelay = c.chestSpawnDelay;
        level.chestSpawnAmount = c.chestSpawnAmount;
        level.miniBosses.resize(c.miniBosses);
        level.initialExpGemCount = c.initialGems;
        if (c.rateAtStart != 0 || c.rateAtEnd != 0)
            level.monsterSpawnTable.spawnRateKeyframes = {{0, c.rateAtStart}, {1, c.rateAtEnd}};
        if (c.bosses) {
            level.finalBoss.bossBlueprint = &boss;
            for (auto& mini : level.miniBosses) mini.bossBlueprint = &boss;
        }
        EXPECT_EQ(EntityManager::GemReserve(level, c.limit), c.gems) << c.what;
        EXPECT_EQ(EntityManager::TextReserve(c.limit), c.texts) << c.what;
        EXPECT_EQ(EntityManager::ChestReserve(level), c.chests) << c.what;
        EXPECT_EQ(EntityManager::FiredReserve(c.limit), c.fired) << c.what;
    }
}

class RunPoolReserveTest : public run_test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        if (!engine::SceneManager::IsRegistered(GameScene::BUILD_INDEX))
            engine::SceneManager::Register(GameScene::BUILD_INDEX, GameScene::NAME, &GameScene::Build);
    }

    void Load(const char* mode) {
        CrossSceneData::SetPlayMode(mode);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameScene::BUILD_INDEX));
        director = engine::SceneManager::FindObjectOfType<LevelManager>();
        manager = engine::SceneManager::FindObjectOfType<EntityManager>();
        ASSERT_NE(director, nullptr);
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(director->Level(), nullptr);
    }

    // The pools of what is fired: each kind's count, and the fewest any of them holds.
    struct Fired {
        int projectiles = 0, throwables = 0, boomerangs = 0;
        int fewest = 1 << 30;
    };
    Fired FiredPools() const {
        std::vector<Pool*> pools;
        manager->GetGameObject()->GetComponentsInChildren<Pool>(pools, true);
        Fired f;
        for (Pool* p : pools) {
            const bool projectile = dynamic_cast<ProjectilePool*>(p) != nullptr;
            const bool throwable = dynamic_cast<ThrowablePool*>(p) != nullptr;
            const bool boomerang = dynamic_cast<BoomerangPool*>(p) != nullptr;
            f.projectiles += projectile;
            f.throwables += throwable;
            f.boomerangs += boomerang;
            if (projectile || throwable || boomerang) f.fewest = std::min(f.fewest, p->CountAll());
        }
        return f;
    }

    // The pool of a template, wherever under the entity manager it lives.
    const Pool* PoolOf(const std::string& path) const {
        std::vector<Pool*> pools;
        manager->GetGameObject()->GetComponentsInChildren<Pool>(pools, true);
        for (const Pool* p : pools)
            if (p->Prefab() && p->Prefab()->Path() == path && !dynamic_cast<const CoinPool*>(p)) return p;
        return nullptr;
    }

    LevelManager* director = nullptr;
    EntityManager* manager = nullptr;
};

TEST_F(RunPoolReserveTest, ARunStartsWithItsPoolsFilledFromTheLevel) {
    for (const char* mode : {"Normal", "Hard"}) {
        Load(mode);
        const LevelBlueprint& level = *director->Level();
        const int32_t limit = director->maxMonstersOnScreen;
        EXPECT_EQ(manager->GemPool()->CountAll(), EntityManager::GemReserve(level, limit)) << mode;
        EXPECT_EQ(manager->TextPool()->CountAll(), EntityManager::TextReserve(limit)) << mode;
        EXPECT_EQ(manager->GetChestPool()->CountAll(), EntityManager::ChestReserve(level)) << mode;
        // The level's shooters, throwers (with their grenades' fragments) and flingers
        // have their pools before the first of them comes.
        const Fired f = FiredPools();
        EXPECT_GE(f.projectiles, 2) << mode << ": shots and fragments";
        EXPECT_GE(f.throwables, 1) << mode;
        EXPECT_GE(f.boomerangs, 1) << mode;
        EXPECT_EQ(f.fewest, EntityManager::FiredReserve(limit)) << mode;
        // Any group may come to hold the whole field (and a quarter more dying); the
        // grenades' fragments are made for a whole ring of every grenade in flight.
        for (size_t g = 0; g < level.monsters.size(); ++g)
            EXPECT_EQ(manager->GetMonsterPool(static_cast<int32_t>(g))->CountAll(), limit + limit / 4)
                << mode << " group " << g;
        const Pool* fragments = PoolOf("battle/templates/fragment.json");
        ASSERT_NE(fragments, nullptr) << mode;
        EXPECT_EQ(fragments->CountAll(), std::min(6 * EntityManager::FiredReserve(limit), EntityManager::RESERVE_CAP))
            << mode;
        // Each kind of the chest's loot for every chest of the level.
        ASSERT_NE(level.chestBlueprint, nullptr);
        for (const auto& loot : level.chestBlueprint->lootTable.lootTable) {
            const Pool* items = PoolOf(loot.item->Path());
            ASSERT_NE(items, nullptr) << mode << " " << loot.item->Path();
            EXPECT_EQ(items->CountAll(), EntityManager::ChestReserve(level)) << mode << " " << loot.item->Path();
        }
        EXPECT_EQ(manager->GetActiveMonsterCount(), 0) << mode << ": filling a pool spawns nothing";
        EXPECT_EQ(manager->GemPool()->CountActive(), level.initialExpGemCount) << mode;
    }
}

TEST_F(RunPoolReserveTest, TheLevelsChestBatchesMakeNoChestAndABossesShotPoolsAreFilled) {
    Load("Normal");
    director->maxMonstersOnScreen = 0;
    const LevelBlueprint& level = *director->Level();
    const int made = manager->GetChestPool()->CountAll();
    Frame(1.0 / 60.0);
    const Fired before = FiredPools();
    // Every batch of the level, unopened: the pile is the largest it can be. The mini
    // boss comes on the way.
    const int batches = static_cast<int>(level.levelTime / level.chestSpawnDelay);
    for (int i = 0; i < batches; ++i) director->Step(level.chestSpawnDelay);
    EXPECT_GE(manager->Chests().Count(), batches * 2) << "the batches came";
    EXPECT_EQ(manager->GetChestPool()->CountAll(), made) << "and found their chests made";

    // The bosses brought the pools of their shots, filled as they were made.
    ASSERT_TRUE(director->MiniBossSpawned());
    Frame(1.0 / 60.0);
    const Fired after = FiredPools();
    EXPECT_GT(after.projectiles + after.throwables, before.projectiles + before.throwables);
    EXPECT_GE(after.fewest, EntityManager::FiredReserve(0));
}
