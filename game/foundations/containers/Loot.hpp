#pragma once
// One entry of a loot table: what it drops, its share of the draw (a fraction of 1)
// and, when the dropped object is a coin, the coin's kind.
#include "engine/core/Reflect.hpp"
#include "game/foundations/items/CoinType.hpp"

namespace Nocthar {

template <class T>
struct Loot {
    T item{};
    float dropChance = 0;
    CoinType coinType = CoinType::Bronze1;

    void Reflect(engine::Reflector& r) {
        r("item", item);
        r("dropChance", dropChance);
        r("coinType", coinType);
    }
};

}  // namespace Nocthar
