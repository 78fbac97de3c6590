#pragma once
// The pooled experience gem, as the entity manager spawns it.
#include "engine/core/Math.hpp"
#include "game/battle/pickups/Collectable.hpp"
#include "game/foundations/items/GemType.hpp"

namespace Nocthar {

class ExpGem : public Collectable {
public:
    virtual void Setup(engine::Vector2 position, GemType gemType, bool spawnAnimation) = 0;
};

}  // namespace Nocthar
