/*
 * The stats of a boss, which a LevelBlueprint uses for its final boss and its mini bosses alike.
 * It adds abilities, a melee attack and an optional chest to the shared monster stats.
 */
#pragma once
#include <vector>

#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/foundations/blueprints/MonsterBlueprint.hpp"
#include "game/foundations/blueprints/ChestBlueprint.hpp"

namespace Nocthar {

class BossMonsterBlueprint : public MonsterBlueprint {
public:
    void Reflect(engine::Reflector& r) override;

    // Boss Abilities
    std::vector<engine::Template*> abilityPrefabs;
    // Melee Attack Stats
    engine::LayerMask meleeLayer;
    float meleeDamage = 0;
    float meleeKnockback = 0;
    float meleeAttackDelay = 0;
    // Chest: none when empty
    ChestBlueprint* chestBlueprint = nullptr;
};

}  // namespace Nocthar
