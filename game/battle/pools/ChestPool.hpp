#pragma once
// The treasure chests of the run; a chest's loot is placed under this pool's object.
#include "game/battle/chests/Chest.hpp"
#include "game/battle/pools/TypedPool.hpp"

namespace Nocthar {

class ChestPool : public TypedPool<Chest> {
protected:
    void Bind(Chest* element) override;
};

}  // namespace Nocthar
