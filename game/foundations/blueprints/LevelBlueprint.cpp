/*
 * Describes a level to the reflector, checks that its parts fit together, and numbers its
 * monsters. Monster blueprints sit in groups, but the spawn table's columns have one entry per
 * blueprint across all groups. Validate compares those column lengths with the total, and
 * MonsterIndexMap turns a flat number back into group and position. Both count the groups in list
 * order.
 */
#include "game/foundations/blueprints/LevelBlueprint.hpp"

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "game/foundations/blueprints/monsters/BoomerangMonsterBlueprint.hpp"
#include "game/foundations/blueprints/monsters/MeleeMonsterBlueprint.hpp"
#include "game/foundations/blueprints/monsters/RangedMonsterBlueprint.hpp"
#include "game/foundations/blueprints/monsters/ThrowingMonsterBlueprint.hpp"

namespace Nocthar {

ENGINE_REGISTER_ASSET(LevelBlueprint);

namespace {
// The monster kinds a template can carry, with the blueprint kind each one takes.
struct MonsterKind {
    const char* component;
    const char* blueprint;
    bool (*takes)(const MonsterBlueprint*);
};
// The cast also accepts classes derived from B, and gives false for null.
template <class B>
bool Is(const MonsterBlueprint* b) {
    return dynamic_cast<const B*>(b) != nullptr;
}
// A new monster kind needs a row here; without one, KindOf finds no kind in its template and the
// blueprint type goes unchecked.
const MonsterKind MONSTER_KINDS[] = {
    {"MeleeMonster", "MeleeMonsterBlueprint", &Is<MeleeMonsterBlueprint>},
    {"RangedMonster", "RangedMonsterBlueprint", &Is<RangedMonsterBlueprint>},
    {"ThrowingMonster", "ThrowingMonsterBlueprint", &Is<ThrowingMonsterBlueprint>},
    {"BoomerangMonster", "BoomerangMonsterBlueprint", &Is<BoomerangMonsterBlueprint>},
    {"BossMonster", "BossMonsterBlueprint", &Is<BossMonsterBlueprint>},
};

// The first monster kind among the template tree's components (root first, then
// children in order, depth first); null when it names none. Walked with a stack of its
// own: a tree too deep for the call stack is refused by its own load, but the check
// must not depend on that.
const MonsterKind* KindOf(const nlohmann::json& root) {
    std::vector<const nlohmann::json*> open{&root};
    while (!open.empty()) {
        const nlohmann::json& node = *open.back();
        open.pop_back();
        if (!node.is_object()) continue;
        if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
            for (const auto& c : *comps) {
                // Malformed entries are skipped here, not reported: this search only looks for a
                // kind.
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
                const std::string type = c["type"].get<std::string>();
                for (const MonsterKind& k : MONSTER_KINDS)
                    if (type == k.component) return &k;
            }
        }
        // The stack gives back the last one pushed, so children go on in reverse: for A and B, B
        // is pushed first, and A is visited with its whole subtree before B.
        if (auto children = node.find("children"); children != node.end() && children->is_array())
            for (auto it = children->rbegin(); it != children->rend(); ++it) open.push_back(&*it);
    }
    return nullptr;
}

// The member pointer selects which float column to compare, so one check serves both keyframe
// types. A table without keyframes passes.
template <class K>
void CheckColumns(engine::AssetLoadContext& ctx, const std::vector<K>& keyframes, const char* list,
                  std::vector<float> K::*column, const char* columnName, size_t flatCount) {
    for (size_t i = 0; i < keyframes.size(); ++i) {
        const size_t n = (keyframes[i].*column).size();
        if (n == flatCount) continue;
        ctx.Fail("monsterSpawnTable." + std::string(list) + "[" + std::to_string(i) + "]." + columnName,
                 "has " + std::to_string(n) + " entries, the level's monster groups hold " + std::to_string(flatCount) +
                     " monster blueprints");
    }
}
}  // namespace

const LevelBlueprint::FlatMonsterIndex& LevelBlueprint::MonsterIndexMap() const {
    // Built on the first call and reused from then on, so monsters must have its final content
    // before anyone asks.
    if (monsterIndexMap) return *monsterIndexMap;
    monsterIndexMap.emplace();
    int32_t base = 0;
    for (size_t g = 0; g < monsters.size(); ++g) {
        const auto& blueprints = monsters[g].monsterBlueprints;
        // With groups of 2 and 3 blueprints, base is 2 for the second group, and flat index 3 maps
        // to group 1, blueprint 1. An empty group takes up no index.
        for (size_t b = 0; b < blueprints.size(); ++b)
            (*monsterIndexMap)[base + static_cast<int32_t>(b)] = {static_cast<int32_t>(g), static_cast<int32_t>(b)};
        base += static_cast<int32_t>(blueprints.size());
    }
    return *monsterIndexMap;
}

// monsterIndexMap is left out because it is derived from monsters.
void LevelBlueprint::Reflect(engine::Reflector& r) {
    r("levelTime", levelTime);
    r("backgroundTexture", backgroundTexture);
    r("abilityPrefabs", abilityPrefabs);
    r("monsters", monsters);
    r("miniBosses", miniBosses);
    r("finalBoss", finalBoss);
    r("monsterSpawnTable", monsterSpawnTable);
    r("chestBlueprint", chestBlueprint);
    r("chestSpawnDelay", chestSpawnDelay);
    r("chestSpawnAmount", chestSpawnAmount);
    r("initialExpGemCount", initialExpGemCount);
    r("initialExpGemType", initialExpGemType);
}

void LevelBlueprint::Validate(engine::AssetLoadContext& ctx) {
    if (miniBosses.empty()) ctx.Fail("miniBosses", "needs at least one mini boss");

    size_t flatCount = 0;
    for (size_t g = 0; g < monsters.size(); ++g) {
        const MonstersContainer& group = monsters[g];
        // Null blueprints count too, since MonsterIndexMap gives them an index as well.
        flatCount += group.monsterBlueprints.size();
        // Without a template, or with one that names no known kind, kind is null and the
        // blueprints are only checked for being present.
        const MonsterKind* kind = group.monstersPrefab ? KindOf(group.monstersPrefab->Root()) : nullptr;
        for (size_t b = 0; b < group.monsterBlueprints.size(); ++b) {
            const std::string field = "monsters[" + std::to_string(g) + "].monsterBlueprints[" + std::to_string(b) + "]";
            const MonsterBlueprint* blueprint = group.monsterBlueprints[b];
            if (!blueprint) {
                ctx.Fail(field, "no monster blueprint");
            } else if (kind && !kind->takes(blueprint)) {
                ctx.Fail(field, "\"" + blueprint->Path() + "\" is not a " + kind->blueprint + ", which the group's " +
                                    kind->component + " template takes");
            }
        }
    }

    // The columns can be checked only now that flatCount covers every group. Groups of 2 and 3
    // blueprints require 5 entries in each keyframe's column.
    const MonsterSpawnTable& table = monsterSpawnTable;
    CheckColumns(ctx, table.spawnChanceKeyframes, "spawnChanceKeyframes", &MonsterSpawnTable::SpawnChanceKeyframe::spawnChances,
                 "spawnChances", flatCount);
    CheckColumns(ctx, table.hpMultiplierKeyframes, "hpMultiplierKeyframes",
                 &MonsterSpawnTable::HPMultiplierKeyframe::healthBuffs, "healthBuffs", flatCount);
}

}  // namespace Nocthar
