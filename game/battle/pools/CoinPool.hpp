#pragma once
// The coins of the run.
#include "game/battle/pickups/Coin.hpp"
#include "game/battle/pools/TypedPool.hpp"

namespace Nocthar {

class CoinPool : public TypedPool<Coin> {
protected:
    void Bind(Coin* element) override;
};

}  // namespace Nocthar
