/*
 * Adds only a melee layer to the shared monster stats and inherits the base Validate as it is.
 */
#pragma once
#include <vector>

#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/foundations/blueprints/MonsterBlueprint.hpp"

namespace Nocthar {

class MeleeMonsterBlueprint : public MonsterBlueprint {
public:
    void Reflect(engine::Reflector& r) override;

    engine::LayerMask meleeLayer;
};

}  // namespace Nocthar
