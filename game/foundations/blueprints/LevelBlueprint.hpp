#pragma once
// One level of a run: its length, field, abilities on offer, monster groups, bosses,
// spawn table, chests and starting gems.
//
// Group k is monster pool k; the flat monster index that the spawn table draws
// numbers the blueprints of all groups one after another, and MonsterIndexMap turns
// it back into (group, blueprint within the group).
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Asset.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Texture.hpp"
#include "game/foundations/blueprints/ChestBlueprint.hpp"
#include "game/foundations/blueprints/MonsterBlueprint.hpp"
#include "game/foundations/blueprints/MonsterSpawnTable.hpp"
#include "game/foundations/blueprints/monsters/BossMonsterBlueprint.hpp"
#include "game/foundations/items/GemType.hpp"

namespace Nocthar {

class LevelBlueprint : public engine::Asset {
public:
    struct MonstersContainer {
        engine::Template* monstersPrefab = nullptr;
        std::vector<MonsterBlueprint*> monsterBlueprints;
        void Reflect(engine::Reflector& r) {
            r("monstersPrefab", monstersPrefab);
            r("monsterBlueprints", monsterBlueprints);
        }
    };
    struct BossContainer {
        engine::Template* bossPrefab = nullptr;
        BossMonsterBlueprint* bossBlueprint = nullptr;
        void Reflect(engine::Reflector& r) {
            r("bossPrefab", bossPrefab);
            r("bossBlueprint", bossBlueprint);
        }
    };
    // A mini boss comes from the boss pool, so its own bossPrefab is not read.
    struct MiniBossContainer : BossContainer {
        float spawnTime = 0;
        void Reflect(engine::Reflector& r) {
            BossContainer::Reflect(r);
            r("spawnTime", spawnTime);
        }
    };

    // flat monster index -> (group index, blueprint index within the group)
    using FlatMonsterIndex = std::map<int32_t, std::pair<int32_t, int32_t>>;

    // Built on the first read and kept for the asset's lifetime.
    const FlatMonsterIndex& MonsterIndexMap() const;

    void Reflect(engine::Reflector& r) override;
    // The rules the run director relies on: a mini boss, blueprints of the kind their
    // group's template takes, and spawn-table columns matching the flat index.
    void Validate(engine::AssetLoadContext& ctx) override;

    // Time
    float levelTime = 600;
    // Background
    engine::Texture* backgroundTexture = nullptr;
    // Abilities
    std::vector<engine::Template*> abilityPrefabs;
    // Monster Settings
    std::vector<MonstersContainer> monsters;
    std::vector<MiniBossContainer> miniBosses;
    BossContainer finalBoss;
    MonsterSpawnTable monsterSpawnTable;
    // Chest Settings
    ChestBlueprint* chestBlueprint = nullptr;
    float chestSpawnDelay = 30;
    float chestSpawnAmount = 2.0f;
    // Exp Gem Settings
    int32_t initialExpGemCount = 25;
    GemType initialExpGemType = GemType::White1;

private:
    mutable std::optional<FlatMonsterIndex> monsterIndexMap;
};

}  // namespace Nocthar
