#pragma once
// The boomerangs of one template.
#include "game/battle/boomerangs/Boomerang.hpp"
#include "game/battle/pools/TypedPool.hpp"

namespace Nocthar {

class BoomerangPool : public TypedPool<Boomerang> {
protected:
    void Bind(Boomerang* element) override;
};

}  // namespace Nocthar
