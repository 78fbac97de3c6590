#pragma once
// The pooled coin, as the entity manager spawns it and credits it.
#include "engine/core/Math.hpp"
#include "game/battle/pickups/Collectable.hpp"
#include "game/foundations/items/CoinType.hpp"

namespace Nocthar {

class Coin : public Collectable {
public:
    virtual void Setup(engine::Vector2 position, CoinType coinType, bool spawnAnimation, bool collectableDuringSpawn) = 0;
    // The kind of the current life; its value is the coin's worth.
    virtual CoinType GetCoinType() const = 0;
};

}  // namespace Nocthar
