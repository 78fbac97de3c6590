#pragma once
// The hub of the battle world: owns every pool of the run, spawns and despawns every
// pooled battle object, decides where monsters and chests appear, keeps the lists of
// living monsters, magnetic pick-ups and chests, and keeps the spatial grid of living
// monsters centred on the player. Also plays the bomb's screen-wide hit and flash and
// the magnet's pull with the background's shockwave.
//
// Pool index: for flying objects the position of the template's pool in its list,
// handed out by the AddPoolFor... registrations (one pool per template for the run);
// for monsters the position of the group in the level's monster list, the boss pool
// coming last.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/foundations/blueprints/ChestBlueprint.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "game/foundations/blueprints/MonsterBlueprint.hpp"
#include "game/foundations/containers/FastList.hpp"
#include "game/foundations/items/CoinType.hpp"
#include "game/foundations/items/GemType.hpp"
#include "game/foundations/spatial/SpatialHashGrid.hpp"

namespace Nocthar {

class Character;
class StatsManager;
class Inventory;
class InfiniteBackground;
class AbilitySelectionDialog;
class Monster;
class MonsterPool;
class Projectile;
class ProjectilePool;
class Throwable;
class ThrowablePool;
class Boomerang;
class BoomerangPool;
class Collectable;
class ExpGem;
class ExpGemPool;
class Coin;
class CoinPool;
class Chest;
class ChestPool;
class DamageText;
class DamageTextPool;
class LootPool;
class Pool;

class EntityManager : public engine::Component {
public:
    // The four sides of the screen, in the order of the spawn draws.
    static constexpr std::array<engine::Vector2, 4> SIDES = {
        engine::Vector2{-1, 0}, engine::Vector2{0, 1}, engine::Vector2{1, 0}, engine::Vector2{0, -1}};
    static constexpr int CHEST_PLACEMENT_TRIES = 101;

    void Init(LevelBlueprint* levelBlueprint, Character* character, Inventory* inventory, StatsManager* statsManager,
              InfiniteBackground* infiniteBackground, AbilitySelectionDialog* abilitySelectionDialog);

    // Monsters.
    int32_t GetActiveMonsterCount() const { return initialised ? livingMonsters.Count() : 0; }
    Monster* SpawnMonsterRandomPosition(int32_t monsterPoolIndex, MonsterBlueprint* monsterBlueprint, float hpBuff,
                                        float movespeedBuff);
    // Null when the pool hands out nothing or the monster refuses the blueprint (it
    // then goes straight back to its pool).
    Monster* SpawnMonster(int32_t monsterPoolIndex, engine::Vector2 position, MonsterBlueprint* monsterBlueprint,
                          float hpBuff, float movespeedBuff);
    void DespawnMonster(int32_t monsterPoolIndex, Monster* monster, bool killedByPlayer);
    engine::Vector2 GetRandomMonsterSpawnPosition();
    engine::Vector2 GetRandomMonsterSpawnPositionPlayerVelocity();

    // Pools are filled for a crowd before it plays, from the level's own numbers and
    // the monster limit, so that a fight of that size makes no objects while it plays.
    // Each is filled for what can be out of it at once:
    // - a monster group for the group reserve: the most of one group out of its pool
    //   at once, those still dying included, as the director's way of spawning allows;
    //   the bosses' pool for every boss of the level;
    // - gems for every gem the level can drop (they have no lifetime, so any of them
    //   may still lie about): the starting ones, one for each monster its table can
    //   spawn in its time and one for each boss; at least twice the limit, for a crowd
    //   kept up otherwise; damage numbers for a whole field hit at once while the
    //   numbers of as many hits before still show (beyond the cap: the field's
    //   monsters are made for it too);
    // - chests and each kind of chest loot for every chest the level can bring (each
    //   holds one item);
    // - what is fired, thrown and flung, one for every FIRED_SHARE monsters and
    //   FIRED_MINIMUM more; a grenade's fragments that many times its fragment count.
    // A pool of what is fired that appears later (a weapon picked, a boss) is filled
    // when it is made. No pool but the damage numbers' is filled beyond RESERVE_CAP: a
    // level that asks for more grows its pool in play rather than stalling its start.
    // Filling never shrinks a pool; a bigger crowd later fills up to its own numbers.
    void ReserveCrowd(int32_t monsterLimit, int32_t groupReserve);
    // The limit the pools were last filled for (0: not yet).
    int32_t ReservedCrowd() const { return reservedCrowd; }
    // Fills the coin pool up to count coins, for coins that a scene drops of its own.
    void ReserveCoins(int32_t count);
    static constexpr int32_t FIRED_SHARE = 4;
    static constexpr int32_t FIRED_MINIMUM = 16;
    static constexpr int32_t RESERVE_CAP = 1000;
    // What each pool is filled to, from the level's numbers and the limit.
    static int32_t GemReserve(const LevelBlueprint& level, int32_t limit);
    static int32_t TextReserve(int32_t limit);
    static int32_t ChestReserve(const LevelBlueprint& level);
    static int32_t FiredReserve(int32_t limit);

    // Flying objects. A null template gets no pool (-1), and spawning from -1 or any
    // index not handed out gives null. A pool whose objects each bring several of
    // another's (a grenade's fragments) is registered with that count, and is filled
    // for that many per thrown object.
    int32_t AddPoolForProjectile(engine::Template* projectilePrefab, int32_t perThrownObject = 1);
    int32_t AddPoolForThrowable(engine::Template* throwablePrefab);
    int32_t AddPoolForBoomerang(engine::Template* boomerangPrefab);
    Projectile* SpawnProjectile(int32_t projectileIndex, engine::Vector2 position, float damage, float knockback,
                                float speed, engine::LayerMask targetLayer);
    Throwable* SpawnThrowable(int32_t throwableIndex, engine::Vector2 position, float damage, float knockback,
                              float speed, engine::LayerMask targetLayer);
    Boomerang* SpawnBoomerang(int32_t boomerangIndex, engine::Vector2 position, float damage, float knockback,
                              float throwDistance, float throwTime, engine::LayerMask targetLayer);
    void DespawnProjectile(int32_t projectileIndex, Projectile* projectile);
    void DespawnThrowable(int32_t throwableIndex, Throwable* throwable);
    void DespawnBoomerang(int32_t boomerangIndex, Boomerang* boomerang);

    // Pick-ups, chests and damage numbers.
    void SpawnGemsAroundPlayer(int32_t gemCount, GemType gemType);
    ExpGem* SpawnExpGem(engine::Vector2 position, GemType gemType, bool spawnAnimation);
    void DespawnGem(ExpGem* gem);
    Coin* SpawnCoin(engine::Vector2 position, CoinType coinType, bool spawnAnimation);
    void DespawnCoin(Coin* coin, bool pickedUpByPlayer);
    Chest* SpawnChest(ChestBlueprint* chestBlueprint);
    Chest* SpawnChest(ChestBlueprint* chestBlueprint, engine::Vector2 position);
    void DespawnChest(Chest* chest);
    DamageText* SpawnDamageText(engine::Vector2 position, float damage);
    void DespawnDamageText(DamageText* text);
    // Chest loot, from a pool per template, placed and set up with its hop; null
    // without a template or when the template is no pick-up (reported).
    Collectable* SpawnLoot(engine::Template* lootPrefab, engine::Vector3 position, CoinType coinType);
    // Used loot goes back to the pool it came from (a coin to the coin pool).
    void DespawnLoot(Collectable* item);

    // Screen-wide effects.
    void DamageAllVisibileEnemies(float damage);
    void CollectAllCoinsAndGems();
    void KillAllMonsters();
    bool TransformOnScreen(const engine::Transform* transform, engine::Vector2 buffer) const;

    FastList<Monster*>& LivingMonsters() { return livingMonsters; }
    FastList<Collectable*>& MagneticCollectables() { return magneticCollectables; }
    const FastList<Chest*>& Chests() const { return chests; }
    Inventory* GetInventory() const { return inventory; }
    SpatialHashGrid* Grid() { return grid ? &*grid : nullptr; }
    // The colliders a query over the whole crowd the grid is sized for may report (a
    // monster's legs and its hitbox): the room a weapon's kept query lists take, so that
    // no crowd of that size grows them in a fight. 0 before the grid is sized.
    size_t CrowdColliderRoom() const { return grid ? 2 * grid->CellCapacity() : 0; }
    AbilitySelectionDialog* GetAbilitySelectionDialog() const { return abilitySelectionDialog; }
    void SetAbilitySelectionDialog(AbilitySelectionDialog* dialog) { abilitySelectionDialog = dialog; }
    DamageTextPool* TextPool() const { return textPool; }
    ExpGemPool* GemPool() const { return expGemPool; }
    CoinPool* GetCoinPool() const { return coinPool; }
    ChestPool* GetChestPool() const { return chestPool; }
    MonsterPool* GetMonsterPool(int32_t index) const;
    ProjectilePool* GetProjectilePool(int32_t index) const;
    Character* PlayerCharacter() const { return playerCharacter; }

    float ScreenWidthWorldSpace() const { return screenWidthWorldSpace; }
    float ScreenHeightWorldSpace() const { return screenHeightWorldSpace; }
    float MinSpawnDistance() const { return minSpawnDistance; }
    float MonsterSpawnBufferDistance() const { return monsterSpawnBufferDistance; }
    void SetMonsterSpawnBufferDistance(float d) { monsterSpawnBufferDistance = d; }
    void SetPlayerDirectionSpawnWeight(float w) { playerDirectionSpawnWeight = w; }

    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Vector2 PlayerPosition() const;
    engine::Vector2 PointOnSide(int side) const;
    template <class P>
    int32_t AddPool(engine::Template* prefab, engine::GameObject* parent, std::vector<P*>& pools,
                    std::map<engine::Template*, int32_t>& indexByPrefab, std::vector<int32_t>& perThrown,
                    int32_t perThrownObject);
    void FillFired(Pool* pool, int32_t perThrownObject) const;
    void ReserveRoutines() const;
    void ReserveLoot(const ChestBlueprint* chestBlueprint, int32_t count);
    int32_t AddPoolForLoot(engine::Template* lootPrefab);
    template <class P>
    P* PoolAt(const std::vector<P*>& pools, int32_t index) const;
    engine::Routine Flash();

    // Designer data.
    float monsterSpawnBufferDistance = 2;
    float playerDirectionSpawnWeight = 1;
    float chestSpawnRange = 5;
    engine::GameObject* monsterPoolParent = nullptr;
    engine::GameObject* projectilePoolParent = nullptr;
    engine::GameObject* throwablePoolParent = nullptr;
    engine::GameObject* boomerangPoolParent = nullptr;
    engine::Template* expGemPrefab = nullptr;
    ExpGemPool* expGemPool = nullptr;
    engine::Template* coinPrefab = nullptr;
    CoinPool* coinPool = nullptr;
    engine::Template* chestPrefab = nullptr;
    ChestPool* chestPool = nullptr;
    engine::Template* textPrefab = nullptr;
    DamageTextPool* textPool = nullptr;
    engine::Vector2 gridSize{40, 40};
    engine::Vector2Int gridDimensions{20, 20};
    engine::SpriteRenderer* flashSpriteRenderer = nullptr;
    engine::Camera* playerCamera = nullptr;

    // Run state.
    std::vector<MonsterPool*> monsterPools;
    std::vector<ProjectilePool*> projectilePools;
    std::map<engine::Template*, int32_t> projectileIndexByPrefab;
    std::vector<ThrowablePool*> throwablePools;
    std::map<engine::Template*, int32_t> throwableIndexByPrefab;
    std::vector<BoomerangPool*> boomerangPools;
    std::map<engine::Template*, int32_t> boomerangIndexByPrefab;
    // How many of a pool's objects each thrown object brings, per pool.
    std::vector<int32_t> projectilesPerThrown;
    std::vector<int32_t> throwablesPerThrown;
    std::vector<int32_t> boomerangsPerThrown;
    std::vector<LootPool*> lootPools;
    std::map<engine::Template*, int32_t> lootIndexByPrefab;
    LevelBlueprint* level = nullptr;
    int32_t reservedCrowd = 0;
    bool crowdReserved = false;
    Character* playerCharacter = nullptr;
    StatsManager* statsManager = nullptr;
    Inventory* inventory = nullptr;
    InfiniteBackground* infiniteBackground = nullptr;
    AbilitySelectionDialog* abilitySelectionDialog = nullptr;
    FastList<Monster*> livingMonsters;
    FastList<Collectable*> magneticCollectables;
    FastList<Chest*> chests;
    float screenWidthWorldSpace = 0;
    float screenHeightWorldSpace = 0;
    float screenDiagonalWorldSpace = 0;
    float minSpawnDistance = 0;
    engine::RoutineHandle flashCoroutine;
    engine::RoutineHandle shockwave;
    std::optional<SpatialHashGrid> grid;
    bool initialised = false;
    // The walks of the screen-wide effects go over copies, kept to allocate once.
    std::vector<Monster*> monsterWalk;
    std::vector<Collectable*> collectableWalk;
};

}  // namespace Nocthar
