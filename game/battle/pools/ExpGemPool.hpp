#pragma once
// The experience gems of the run.
#include "game/battle/pickups/ExpGem.hpp"
#include "game/battle/pools/TypedPool.hpp"

namespace Nocthar {

class ExpGemPool : public TypedPool<ExpGem> {
protected:
    void Bind(ExpGem* element) override;
};

}  // namespace Nocthar
