#pragma once
// The chest loot of one template (healing, potions, magnets, bombs): made once and
// used again, so that opening a chest makes nothing.
#include "game/battle/pickups/Collectable.hpp"
#include "game/battle/pools/TypedPool.hpp"

namespace Nocthar {

class LootPool : public TypedPool<Collectable> {
protected:
    void Bind(Collectable* element) override;
};

}  // namespace Nocthar
