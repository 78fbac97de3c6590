#include "game/battle/EntityManager.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/DamageText.hpp"
#include "game/battle/InfiniteBackground.hpp"
#include "game/battle/boomerangs/Boomerang.hpp"
#include "game/battle/chests/Chest.hpp"
#include "game/battle/monsters/BossMonster.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/battle/pickups/Coin.hpp"
#include "game/battle/pickups/Collectable.hpp"
#include "game/battle/pickups/ExpGem.hpp"
#include "game/battle/pools/BoomerangPool.hpp"
#include "game/battle/pools/ChestPool.hpp"
#include "game/battle/pools/CoinPool.hpp"
#include "game/battle/pools/DamageTextPool.hpp"
#include "game/battle/pools/ExpGemPool.hpp"
#include "game/battle/pools/LootPool.hpp"
#include "game/battle/pools/MonsterPool.hpp"
#include "game/battle/pools/ProjectilePool.hpp"
#include "game/battle/pools/ThrowablePool.hpp"
#include "game/battle/projectiles/Projectile.hpp"
#include "game/battle/throwables/Throwable.hpp"
#include "game/foundations/blueprints/monsters/BoomerangMonsterBlueprint.hpp"
#include "game/foundations/blueprints/monsters/RangedMonsterBlueprint.hpp"
#include "game/foundations/blueprints/monsters/ThrowingMonsterBlueprint.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"
#include "game/run/StatsManager.hpp"

using engine::Vector2;

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(EntityManager);

namespace {
constexpr bool COLLECTION_CHECK = true;
constexpr int32_t DEFAULT_CAPACITY = 10;
constexpr int32_t MAX_SIZE = 10000;

// The most regular monsters the level's table can bring in the level's time: its rate
// (monsters a second over the level's fraction of time) summed piece by piece between
// its keyframes, and one more for the director's leftover between two spawns. The
// director spawns no faster than that, and only while the field is under its limit.
int64_t MostTableSpawns(const LevelBlueprint& level) {
    const MonsterSpawnTable& table = level.monsterSpawnTable;
    const double seconds = level.levelTime;
    if (!(seconds > 0) || !std::isfinite(seconds) || table.spawnRateKeyframes.empty()) return 0;
    // The rate is linear between keyframes: the trapezoids between the keyframes'
    // times (and a fine even grid, for tables out of order) sum it exactly.
    constexpr int GRID = 1024;
    std::vector<float> at;
    at.reserve(GRID + 1 + table.spawnRateKeyframes.size());
    for (int i = 0; i <= GRID; ++i) at.push_back(static_cast<float>(i) / GRID);
    for (const auto& k : table.spawnRateKeyframes)
        if (k.t > 0 && k.t < 1) at.push_back(k.t);
    std::sort(at.begin(), at.end());
    const auto rate = [&](float u) {
        const float r = table.GetSpawnRate(u);
        return r > 0 && std::isfinite(r) ? static_cast<double>(r) : 0.0;
    };
    double monsters = 0;
    for (size_t i = 1; i < at.size(); ++i)
        monsters += (rate(at[i - 1]) + rate(at[i])) / 2 * (at[i] - at[i - 1]) * seconds;
    if (!(monsters > 0)) return 0;
    return static_cast<int64_t>(std::min(std::ceil(monsters), 1e12)) + 1;
}

// The bosses that can come, each dropping a gem.
int64_t Bosses(const LevelBlueprint& level) {
    int64_t n = level.finalBoss.bossBlueprint ? 1 : 0;
    for (const auto& boss : level.miniBosses) n += boss.bossBlueprint ? 1 : 0;
    return n;
}
}  // namespace

void EntityManager::Init(LevelBlueprint* levelBlueprint, Character* character, Inventory* inv, StatsManager* stats,
                         InfiniteBackground* background, AbilitySelectionDialog* dialog) {
    level = levelBlueprint;
    reservedCrowd = 0;
    crowdReserved = false;
    playerCharacter = character;
    inventory = inv;
    infiniteBackground = background;
    statsManager = stats;
    abilitySelectionDialog = dialog;

    if (engine::Camera* cam = playerCamera ? playerCamera : engine::Camera::Main()) {
        const float near = cam->NearClipPlane();
        const engine::Vector3 c0 = cam->ViewportToWorldPoint({0, 0, near});
        const engine::Vector3 c1 = cam->ViewportToWorldPoint({1, 1, near});
        screenWidthWorldSpace = c1.x - c0.x;
        screenHeightWorldSpace = c1.y - c0.y;
    }
    screenDiagonalWorldSpace = std::sqrt(screenWidthWorldSpace * screenWidthWorldSpace +
                                         screenHeightWorldSpace * screenHeightWorldSpace);
    minSpawnDistance = screenDiagonalWorldSpace / 2;

    livingMonsters = {};
    magneticCollectables = {};
    chests = {};

    engine::GameObject* monsterParent = monsterPoolParent ? monsterPoolParent : GetGameObject();
    monsterPools.clear();
    const size_t groups = levelBlueprint ? levelBlueprint->monsters.size() : 0;
    for (size_t i = 0; i <= groups; ++i) {
        engine::Template* prefab = i < groups ? levelBlueprint->monsters[i].monstersPrefab
                                              : (levelBlueprint ? levelBlueprint->finalBoss.bossPrefab : nullptr);
        auto* pool = monsterParent->AddComponent<MonsterPool>();
        pool->Init(this, playerCharacter, prefab, COLLECTION_CHECK, DEFAULT_CAPACITY, MAX_SIZE);
        monsterPools.push_back(pool);
    }

    projectilePools.clear();
    projectileIndexByPrefab.clear();
    throwablePools.clear();
    throwableIndexByPrefab.clear();
    boomerangPools.clear();
    boomerangIndexByPrefab.clear();
    projectilesPerThrown.clear();
    throwablesPerThrown.clear();
    boomerangsPerThrown.clear();
    lootPools.clear();
    lootIndexByPrefab.clear();

    if (expGemPool) expGemPool->Init(this, playerCharacter, expGemPrefab, COLLECTION_CHECK, DEFAULT_CAPACITY, MAX_SIZE);
    if (coinPool) coinPool->Init(this, playerCharacter, coinPrefab, COLLECTION_CHECK, DEFAULT_CAPACITY, MAX_SIZE);
    if (chestPool) chestPool->Init(this, playerCharacter, chestPrefab, COLLECTION_CHECK, DEFAULT_CAPACITY, MAX_SIZE);
    if (textPool) textPool->Init(this, playerCharacter, textPrefab, COLLECTION_CHECK, DEFAULT_CAPACITY, MAX_SIZE);

    const Vector2 p = PlayerPosition();
    grid.emplace(std::array<Vector2, 2>{p - gridSize / 2.0f, p + gridSize / 2.0f}, gridDimensions);
    initialised = true;
}

Vector2 EntityManager::PlayerPosition() const {
    return playerCharacter ? playerCharacter->GetTransform()->Position().XY() : Vector2{};
}

void EntityManager::OnUpdate() {
    if (!grid || !playerCharacter) return;
    if (grid->CloseToEdge(playerCharacter)) grid->Rebuild(PlayerPosition());
}

// ---- spawn positions ----

Vector2 EntityManager::PointOnSide(int side) const {
    const Vector2 p = PlayerPosition();
    const float b = monsterSpawnBufferDistance;
    const float halfW = screenWidthWorldSpace / 2 + b, halfH = screenHeightWorldSpace / 2 + b;
    if (side % 2 == 0) return p + SIDES[side] * halfW + Vector2{0, engine::Random::Range(-halfH, halfH)};
    return p + SIDES[side] * halfH + Vector2{engine::Random::Range(-halfW, halfW), 0};
}

Vector2 EntityManager::GetRandomMonsterSpawnPosition() { return PointOnSide(engine::Random::Range(0, 4)); }

Vector2 EntityManager::GetRandomMonsterSpawnPositionPlayerVelocity() {
    const Vector2 v = playerCharacter ? playerCharacter->Velocity().Normalized() : Vector2{};
    float dots[4];
    float total = 0;
    int away = 0;
    for (int i = 0; i < 4; ++i) {
        dots[i] = Vector2::Dot(v, SIDES[i]);
        total += dots[i];
        if (!(dots[i] > 0)) ++away;
    }
    // The sides that do not face the motion share the total over the designer's
    // divisor; the dots of opposite sides cancel, so that is 0 up to rounding. A
    // divisor of 0 gives them nothing, and no weight is ever negative.
    float awayWeight = 0;
    if (playerDirectionSpawnWeight != 0 && away > 0) {
        awayWeight = total / playerDirectionSpawnWeight / static_cast<float>(away);
        if (!(awayWeight > 0) || !std::isfinite(awayWeight)) awayWeight = 0;
    }
    float weights[4];
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        weights[i] = dots[i] > 0 ? dots[i] : awayWeight;
        sum += weights[i];
    }
    const float r = engine::Random::Range(0.0f, sum);
    float running = 0;
    int chosen = -1;
    for (int i = 0; i < 4; ++i) {
        running += weights[i];
        if (running > r) {
            chosen = i;
            break;
        }
    }
    // A draw of the total itself passes every side: the last side with weight takes
    // it. With no weight at all, the uniform placement.
    for (int i = 3; chosen < 0 && i >= 0; --i)
        if (weights[i] > 0) chosen = i;
    if (chosen < 0) return GetRandomMonsterSpawnPosition();
    return PointOnSide(chosen);
}

// ---- monsters ----

template <class P>
P* EntityManager::PoolAt(const std::vector<P*>& pools, int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= pools.size()) return nullptr;
    return pools[static_cast<size_t>(index)];
}

MonsterPool* EntityManager::GetMonsterPool(int32_t index) const { return PoolAt(monsterPools, index); }
ProjectilePool* EntityManager::GetProjectilePool(int32_t index) const { return PoolAt(projectilePools, index); }

Monster* EntityManager::SpawnMonsterRandomPosition(int32_t monsterPoolIndex, MonsterBlueprint* monsterBlueprint,
                                                   float hpBuff, float movespeedBuff) {
    const bool standing = !playerCharacter || playerCharacter->Velocity().IsZero();
    const Vector2 position = standing ? GetRandomMonsterSpawnPosition() : GetRandomMonsterSpawnPositionPlayerVelocity();
    return SpawnMonster(monsterPoolIndex, position, monsterBlueprint, hpBuff, movespeedBuff);
}

Monster* EntityManager::SpawnMonster(int32_t monsterPoolIndex, Vector2 position, MonsterBlueprint* monsterBlueprint,
                                     float hpBuff, float movespeedBuff) {
    MonsterPool* pool = PoolAt(monsterPools, monsterPoolIndex);
    Monster* monster = pool ? pool->Get() : nullptr;
    if (!monster) return nullptr;
    if (!monster->Setup(monsterPoolIndex, position, monsterBlueprint, hpBuff, movespeedBuff)) {
        pool->Release(monster);
        return nullptr;
    }
    if (grid) grid->InsertClient(monster);
    return monster;
}

void EntityManager::DespawnMonster(int32_t monsterPoolIndex, Monster* monster, bool killedByPlayer) {
    if (!monster) return;
    if (killedByPlayer && statsManager) statsManager->IncrementMonstersKilled();
    if (grid) grid->RemoveClient(monster);
    if (MonsterPool* pool = PoolAt(monsterPools, monsterPoolIndex)) pool->Release(monster);
}

// ---- flying objects ----

template <class P>
int32_t EntityManager::AddPool(engine::Template* prefab, engine::GameObject* parent, std::vector<P*>& pools,
                               std::map<engine::Template*, int32_t>& indexByPrefab, std::vector<int32_t>& perThrown,
                               int32_t perThrownObject) {
    if (!prefab) return -1;
    perThrownObject = std::max(1, perThrownObject);
    if (auto it = indexByPrefab.find(prefab); it != indexByPrefab.end()) {
        // Registered again with more per throw (a grenade upgraded): filled for that.
        auto& per = perThrown[static_cast<size_t>(it->second)];
        if (perThrownObject > per) {
            per = perThrownObject;
            FillFired(pools[static_cast<size_t>(it->second)], per);
        }
        return it->second;
    }
    const auto index = static_cast<int32_t>(pools.size());
    indexByPrefab.emplace(prefab, index);
    auto* pool = (parent ? parent : GetGameObject())->AddComponent<P>();
    pool->Init(this, playerCharacter, prefab, COLLECTION_CHECK, DEFAULT_CAPACITY, MAX_SIZE);
    pools.push_back(pool);
    perThrown.push_back(perThrownObject);
    // Filled at once for the crowd the pools were filled for: filling a pool of
    // grenades registers (and so fills) the pool of their fragments in turn.
    FillFired(pool, perThrownObject);
    return index;
}

void EntityManager::FillFired(Pool* pool, int32_t perThrownObject) const {
    if (!crowdReserved || !pool) return;
    const int64_t count = int64_t{FiredReserve(reservedCrowd)} * std::max(1, perThrownObject);
    pool->Prewarm(static_cast<int32_t>(std::min<int64_t>(count, RESERVE_CAP)));
}

int32_t EntityManager::AddPoolForProjectile(engine::Template* prefab, int32_t perThrownObject) {
    return AddPool(prefab, projectilePoolParent, projectilePools, projectileIndexByPrefab, projectilesPerThrown,
                   perThrownObject);
}
int32_t EntityManager::AddPoolForThrowable(engine::Template* prefab) {
    return AddPool(prefab, throwablePoolParent, throwablePools, throwableIndexByPrefab, throwablesPerThrown, 1);
}
int32_t EntityManager::AddPoolForBoomerang(engine::Template* prefab) {
    return AddPool(prefab, boomerangPoolParent, boomerangPools, boomerangIndexByPrefab, boomerangsPerThrown, 1);
}

Projectile* EntityManager::SpawnProjectile(int32_t index, Vector2 position, float damage, float knockback, float speed,
                                           engine::LayerMask targetLayer) {
    ProjectilePool* pool = PoolAt(projectilePools, index);
    Projectile* p = pool ? pool->Get() : nullptr;
    if (p) p->Setup(index, position, damage, knockback, speed, targetLayer);
    return p;
}

Throwable* EntityManager::SpawnThrowable(int32_t index, Vector2 position, float damage, float knockback, float speed,
                                         engine::LayerMask targetLayer) {
    ThrowablePool* pool = PoolAt(throwablePools, index);
    Throwable* t = pool ? pool->Get() : nullptr;
    if (t) t->Setup(index, position, damage, knockback, speed, targetLayer);
    return t;
}

Boomerang* EntityManager::SpawnBoomerang(int32_t index, Vector2 position, float damage, float knockback,
                                         float throwDistance, float throwTime, engine::LayerMask targetLayer) {
    BoomerangPool* pool = PoolAt(boomerangPools, index);
    Boomerang* b = pool ? pool->Get() : nullptr;
    if (b) b->Setup(index, position, damage, knockback, throwDistance, throwTime, targetLayer);
    return b;
}

void EntityManager::DespawnProjectile(int32_t index, Projectile* projectile) {
    if (ProjectilePool* pool = PoolAt(projectilePools, index)) pool->Release(projectile);
}
void EntityManager::DespawnThrowable(int32_t index, Throwable* throwable) {
    if (ThrowablePool* pool = PoolAt(throwablePools, index)) pool->Release(throwable);
}
void EntityManager::DespawnBoomerang(int32_t index, Boomerang* boomerang) {
    if (BoomerangPool* pool = PoolAt(boomerangPools, index)) pool->Release(boomerang);
}

// ---- pick-ups, chests, damage numbers ----

void EntityManager::SpawnGemsAroundPlayer(int32_t gemCount, GemType gemType) {
    const Vector2 p = PlayerPosition();
    for (int32_t i = 0; i < gemCount; ++i) {
        const Vector2 direction = engine::Random::UnitDirection();
        // The root spreads them evenly over the ring's area.
        const float distance = std::sqrt(engine::Random::Range(1.0f, minSpawnDistance * minSpawnDistance));
        SpawnExpGem(p + direction * distance, gemType, false);
    }
}

ExpGem* EntityManager::SpawnExpGem(Vector2 position, GemType gemType, bool spawnAnimation) {
    ExpGem* gem = expGemPool ? expGemPool->Get() : nullptr;
    if (gem) gem->Setup(position, gemType, spawnAnimation);
    return gem;
}

void EntityManager::DespawnGem(ExpGem* gem) {
    if (expGemPool) expGemPool->Release(gem);
}

Coin* EntityManager::SpawnCoin(Vector2 position, CoinType coinType, bool spawnAnimation) {
    Coin* coin = coinPool ? coinPool->Get() : nullptr;
    if (coin) coin->Setup(position, coinType, spawnAnimation, true);
    return coin;
}

void EntityManager::DespawnCoin(Coin* coin, bool pickedUpByPlayer) {
    if (!coin) return;
    if (pickedUpByPlayer && statsManager) statsManager->IncreaseCoinsGained(static_cast<int>(coin->GetCoinType()));
    if (coin->LootPoolIndex() >= 0) DespawnLoot(coin);
    else if (coinPool) coinPool->Release(coin);
}

Chest* EntityManager::SpawnChest(ChestBlueprint* chestBlueprint) {
    Chest* chest = chestPool ? chestPool->Get() : nullptr;
    if (!chest) return nullptr;
    chest->Setup(chestBlueprint);
    const Vector2 p = PlayerPosition();
    engine::Transform* t = chest->GetTransform();
    for (int attempt = 0; attempt < CHEST_PLACEMENT_TRIES; ++attempt) {
        const float distance = minSpawnDistance + monsterSpawnBufferDistance + engine::Random::Range(0.0f, chestSpawnRange);
        const Vector2 at = p + engine::Random::UnitDirection() * distance;
        t->SetPosition({at, 0});
        bool overlaps = false;
        for (Chest* other : chests) {
            if (Vector2::Distance(other->GetTransform()->Position().XY(), at) < 0.5f) {
                overlaps = true;
                break;
            }
        }
        if (!overlaps) break;
    }
    chests.Add(chest);
    return chest;
}

Chest* EntityManager::SpawnChest(ChestBlueprint* chestBlueprint, Vector2 position) {
    Chest* chest = chestPool ? chestPool->Get() : nullptr;
    if (!chest) return nullptr;
    chest->GetTransform()->SetPosition({position, 0});
    chest->Setup(chestBlueprint);
    chests.Add(chest);
    return chest;
}

void EntityManager::DespawnChest(Chest* chest) {
    if (!chest) return;
    chests.Remove(chest);
    if (chestPool) chestPool->Release(chest);
}

DamageText* EntityManager::SpawnDamageText(Vector2 position, float damage) {
    DamageText* text = textPool ? textPool->Get() : nullptr;
    if (text) text->Setup(position, damage);
    return text;
}

void EntityManager::DespawnDamageText(DamageText* text) {
    if (textPool) textPool->Release(text);
}

int32_t EntityManager::AddPoolForLoot(engine::Template* prefab) {
    if (!prefab) return -1;
    if (auto it = lootIndexByPrefab.find(prefab); it != lootIndexByPrefab.end()) return it->second;
    const auto index = static_cast<int32_t>(lootPools.size());
    lootIndexByPrefab.emplace(prefab, index);
    // Beside the chests that release it.
    auto* pool = (chestPool ? chestPool->GetGameObject() : GetGameObject())->AddComponent<LootPool>();
    pool->Init(this, playerCharacter, prefab, COLLECTION_CHECK, DEFAULT_CAPACITY, MAX_SIZE);
    lootPools.push_back(pool);
    return index;
}

Collectable* EntityManager::SpawnLoot(engine::Template* prefab, engine::Vector3 position, CoinType coinType) {
    const int32_t index = AddPoolForLoot(prefab);
    LootPool* pool = PoolAt(lootPools, index);
    Collectable* item = pool ? pool->Get() : nullptr;
    if (!item) {
        if (pool && pool->CountAll() == 0)
            engine::Log::Error("Chest loot \"" + prefab->Path() + "\" has no Collectable component.");
        return nullptr;
    }
    item->SetLootPoolIndex(index);
    item->GetTransform()->SetPosition(position);
    if (auto* coin = dynamic_cast<Coin*>(item))
        coin->Setup(position.XY(), coinType, true, true);
    else
        item->Setup(true, true);
    return item;
}

void EntityManager::DespawnLoot(Collectable* item) {
    if (!item) return;
    // Used without a collection (so still listed): no magnet reaches into the pool.
    if (magneticCollectables.Contains(item)) magneticCollectables.Remove(item);
    if (LootPool* pool = PoolAt(lootPools, item->LootPoolIndex())) pool->Release(item);
}

// ---- filling the pools for a crowd ----

int32_t EntityManager::GemReserve(const LevelBlueprint& level, int32_t limit) {
    // Gems have no lifetime: every gem dropped may still lie about when the player
    // never comes back for it. A monster drops one gem at most, so the field never
    // holds more than the starting gems and one for every monster the level's table
    // can spawn and every boss. A crowd kept up otherwise than by the table (the
    // playground's) still gets a field's worth lying about and a whole field dying at
    // once (a bomb).
    const int64_t drops = MostTableSpawns(level) + Bosses(level);
    const int64_t crowd = 2 * int64_t{std::max(0, limit)};
    return static_cast<int32_t>(std::clamp(int64_t{level.initialExpGemCount} + std::max(drops, crowd), int64_t{0},
                                           int64_t{RESERVE_CAP}));
}

int32_t EntityManager::TextReserve(int32_t limit) {
    // Two numbers for every monster of the field, however large: a bomb hits the
    // whole field at once while the numbers of the hits before it still float (each
    // lives half a second, as long as a death), the crowd itself is made for the
    // field, and a number costs far less than the monster under it. The pool keeps no
    // more than its maximum.
    return static_cast<int32_t>(std::clamp(2 * int64_t{std::max(0, limit)}, int64_t{0}, int64_t{MAX_SIZE}));
}

int32_t EntityManager::ChestReserve(const LevelBlueprint& level) {
    // The starting chest, a chest per boss, and every batch that falls due within the
    // level's time (a batch of n.5 chests brings n + 1).
    double batches = 0;
    if (level.chestSpawnDelay > 0 && level.levelTime > 0)
        batches = std::floor(static_cast<double>(level.levelTime) / level.chestSpawnDelay);
    const double perBatch = std::ceil(std::max(0.0f, level.chestSpawnAmount));
    const double chests = 2.0 + static_cast<double>(level.miniBosses.size()) + batches * perBatch;
    return static_cast<int32_t>(std::clamp(chests, 0.0, static_cast<double>(RESERVE_CAP)));
}

int32_t EntityManager::FiredReserve(int32_t limit) {
    return std::clamp(std::max(0, limit) / FIRED_SHARE + FIRED_MINIMUM, 0, RESERVE_CAP);
}

void EntityManager::ReserveLoot(const ChestBlueprint* chestBlueprint, int32_t count) {
    if (!chestBlueprint) return;
    for (const auto& loot : chestBlueprint->lootTable.lootTable)
        if (LootPool* pool = PoolAt(lootPools, AddPoolForLoot(loot.item))) pool->Prewarm(count);
}

void EntityManager::ReserveCoins(int32_t count) {
    if (coinPool) coinPool->Prewarm(std::clamp(count, 0, RESERVE_CAP));
}

void EntityManager::ReserveCrowd(int32_t monsterLimit, int32_t groupReserve) {
    if (!initialised || !level) return;
    const int32_t limit = std::max(0, monsterLimit);
    if (crowdReserved && limit <= reservedCrowd) return;
    crowdReserved = true;
    reservedCrowd = limit;
    // The lazy index of the spawn table's monsters is made now, not at the first spawn.
    (void)level->MonsterIndexMap();
    // The grid's cells get room for the whole crowd and the bosses, so that they never
    // grow in play.
    const size_t crowd = static_cast<size_t>(limit) + level->miniBosses.size() + 1;
    if (grid) grid->ReserveClients(crowd);
    // The lists of the living and their walks hold the whole crowd without growing.
    livingMonsters.Reserve(crowd);
    monsterWalk.reserve(crowd);
    for (size_t g = 0; g < level->monsters.size(); ++g)
        if (MonsterPool* pool = PoolAt(monsterPools, static_cast<int32_t>(g)))
            pool->Prewarm(std::clamp(groupReserve, 0, RESERVE_CAP));
    // The bosses' pool, after the groups': a mini boss may still live when the final
    // boss comes, so it holds every boss of the level.
    if (MonsterPool* pool = PoolAt(monsterPools, static_cast<int32_t>(level->monsters.size())))
        pool->Prewarm(static_cast<int32_t>(std::min<int64_t>(Bosses(*level), RESERVE_CAP)));
    const int32_t gems = GemReserve(*level, limit);
    if (expGemPool) expGemPool->Prewarm(gems);
    if (textPool) textPool->Prewarm(TextReserve(limit));
    const int32_t chestCount = ChestReserve(*level);
    if (chestPool) chestPool->Prewarm(chestCount);
    chests.Reserve(static_cast<size_t>(chestCount));
    // What a magnet pulls: the gems and the coins of the chests.
    magneticCollectables.Reserve(static_cast<size_t>(gems + chestCount));
    collectableWalk.reserve(static_cast<size_t>(gems + chestCount));
    // Every chest of the level may hold one item of its table.
    ReserveLoot(level->chestBlueprint, chestCount);
    ReserveLoot(level->finalBoss.bossBlueprint ? level->finalBoss.bossBlueprint->chestBlueprint : nullptr, chestCount);
    for (const auto& boss : level->miniBosses)
        ReserveLoot(boss.bossBlueprint ? boss.bossBlueprint->chestBlueprint : nullptr, chestCount);
    // The level's monsters name what they fire; their first set-up would bring its
    // pool. Registering fills it; those registered before are filled here.
    for (const auto& group : level->monsters)
        for (MonsterBlueprint* blueprint : group.monsterBlueprints) {
            if (auto* ranged = dynamic_cast<RangedMonsterBlueprint*>(blueprint))
                AddPoolForProjectile(ranged->projectilePrefab);
            else if (auto* thrower = dynamic_cast<ThrowingMonsterBlueprint*>(blueprint))
                AddPoolForThrowable(thrower->throwablePrefab);
            else if (auto* flinger = dynamic_cast<BoomerangMonsterBlueprint*>(blueprint))
                AddPoolForBoomerang(flinger->boomerangPrefab);
        }
    // By index: filling grenades may register the pool of their fragments.
    for (size_t i = 0; i < projectilePools.size(); ++i) FillFired(projectilePools[i], projectilesPerThrown[i]);
    for (size_t i = 0; i < throwablePools.size(); ++i) FillFired(throwablePools[i], throwablesPerThrown[i]);
    for (size_t i = 0; i < boomerangPools.size(); ++i) FillFired(boomerangPools[i], boomerangsPerThrown[i]);
    ReserveRoutines();
}

void EntityManager::ReserveRoutines() const {
    // Everything the pools hold may run its routines at once (a bomb kills the whole
    // field, a magnet pulls every gem): a monster its death sequence (two for a
    // thrower) and its hit flash, anything fired its flight and its end, a chest its
    // pop-in and its opening, a number or a gem one. The scheduler makes that room now,
    // so that no burst reaches the heap in play.
    size_t routines = 0;
    const auto add = [&](const auto& pools, size_t each) {
        for (const Pool* pool : pools)
            if (pool) routines += each * static_cast<size_t>(std::max(0, pool->CountAll()));
    };
    add(monsterPools, 3);
    add(projectilePools, 2);
    add(throwablePools, 2);
    add(boomerangPools, 2);
    add(std::array<const Pool*, 2>{textPool, expGemPool}, 1);
    add(std::array<const Pool*, 1>{chestPool}, 2);
    engine::ReserveRoutines(routines);
}

// ---- screen-wide effects ----

bool EntityManager::TransformOnScreen(const engine::Transform* transform, Vector2 buffer) const {
    const Vector2 p = PlayerPosition();
    const Vector2 t = transform->Position().XY();
    const float halfW = screenWidthWorldSpace / 2, halfH = screenHeightWorldSpace / 2;
    return t.x > p.x - halfW - buffer.x && t.x < p.x + halfW + buffer.x && t.y > p.y - halfH - buffer.y &&
           t.y < p.y + halfH + buffer.y;
}

void EntityManager::DamageAllVisibileEnemies(float damage) {
    StopRoutine(flashCoroutine);
    flashCoroutine = StartRoutine(Flash());
    // A monster that dies leaves the live list at once: walk a copy.
    monsterWalk.clear();
    for (Monster* m : livingMonsters) monsterWalk.push_back(m);
    for (Monster* m : monsterWalk)
        if (TransformOnScreen(m->GetTransform(), {1, 1})) static_cast<IDamageable*>(m)->TakeDamage(damage, {});
}

engine::Routine EntityManager::Flash() {
    if (!flashSpriteRenderer) co_return;
    flashSpriteRenderer->SetEnabled(true);
    float t = 0;
    while (t < 1) {
        flashSpriteRenderer->SetColor({1, 1, 1, 1 - EasingUtils::EaseOutQuart(t)});
        t += 4 * engine::Time::UnscaledDeltaTime();
        co_await engine::NextFrame();
    }
    flashSpriteRenderer->SetEnabled(false);
}

void EntityManager::CollectAllCoinsAndGems() {
    StopRoutine(shockwave);
    if (infiniteBackground) shockwave = StartRoutine(infiniteBackground->Shockwave(screenDiagonalWorldSpace / 2));
    collectableWalk.clear();
    for (Collectable* c : magneticCollectables) collectableWalk.push_back(c);
    for (Collectable* c : collectableWalk) c->Collect(Collectable::CollectionMode::FromGround);
}

void EntityManager::KillAllMonsters() {
    monsterWalk.clear();
    for (Monster* m : livingMonsters) monsterWalk.push_back(m);
    for (Monster* m : monsterWalk)
        if (!dynamic_cast<BossMonster*>(m)) StartRoutine(m->Killed(false));
}

void EntityManager::Reflect(engine::Reflector& r) {
    r("monsterSpawnBufferDistance", monsterSpawnBufferDistance);
    r("playerDirectionSpawnWeight", playerDirectionSpawnWeight);
    r("chestSpawnRange", chestSpawnRange);
    r("monsterPoolParent", monsterPoolParent);
    r("projectilePoolParent", projectilePoolParent);
    r("throwablePoolParent", throwablePoolParent);
    r("boomerangPoolParent", boomerangPoolParent);
    r("expGemPrefab", expGemPrefab);
    r("expGemPool", expGemPool);
    r("coinPrefab", coinPrefab);
    r("coinPool", coinPool);
    r("chestPrefab", chestPrefab);
    r("chestPool", chestPool);
    r("textPrefab", textPrefab);
    r("textPool", textPool);
    r("gridSize", gridSize);
    r("gridDimensions", gridDimensions);
    r("flashSpriteRenderer", flashSpriteRenderer);
    r("playerCamera", playerCamera);
}

}  // namespace Nocthar
