/*
 * Adds a throwable template, a target layer and range settings to the shared stats; unlike the
 * ranged kind, it holds no projectile speed.
 */
#pragma once
#include <vector>

#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/foundations/blueprints/MonsterBlueprint.hpp"

namespace Nocthar {

class ThrowingMonsterBlueprint : public MonsterBlueprint {
public:
    void Reflect(engine::Reflector& r) override;

    engine::Template* throwablePrefab = nullptr;
    engine::LayerMask targetLayer;
    float range = 0;
    float timeAllowedOutsideRange = 0;
};

}  // namespace Nocthar
