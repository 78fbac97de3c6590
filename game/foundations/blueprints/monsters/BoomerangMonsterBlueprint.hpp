/*
 * Adds the boomerang template, its target layer and the throw's damage, ranges and timing to the
 * shared monster stats.
 */
#pragma once
#include <vector>

#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/foundations/blueprints/MonsterBlueprint.hpp"

namespace Nocthar {

class BoomerangMonsterBlueprint : public MonsterBlueprint {
public:
    void Reflect(engine::Reflector& r) override;
    void Validate(engine::AssetLoadContext& ctx) override;

    engine::Template* boomerangPrefab = nullptr;
    engine::LayerMask targetLayer;
    float boomerangDamage = 0;
    float boomerangAttackSpeed = 0;
    float range = 0;
    float throwRange = 0;
    // The length of each leg of a throw; the default 0 fails Validate, so content must set it.
    float throwTime = 0;
};

}  // namespace Nocthar
