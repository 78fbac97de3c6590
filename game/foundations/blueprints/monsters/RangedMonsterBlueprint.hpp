/*
 * Adds a projectile, its target layer and speed, and the range settings to the shared monster
 * stats.
 */
#pragma once
#include <vector>

#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/foundations/blueprints/MonsterBlueprint.hpp"

namespace Nocthar {

class RangedMonsterBlueprint : public MonsterBlueprint {
public:
    void Reflect(engine::Reflector& r) override;
    void Validate(engine::AssetLoadContext& ctx) override;

    engine::Template* projectilePrefab = nullptr;
    engine::LayerMask targetLayer;
    // Must be set above 0 by content, since the default fails Validate.
    float projectileSpeed = 0;
    float range = 0;
    float timeAllowedOutsideRange = 0;
};

}  // namespace Nocthar
