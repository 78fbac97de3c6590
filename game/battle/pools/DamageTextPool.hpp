#pragma once
// The floating damage numbers of the run.
#include "game/battle/DamageText.hpp"
#include "game/battle/pools/TypedPool.hpp"

namespace Nocthar {

class DamageTextPool : public TypedPool<DamageText> {
protected:
    void Bind(DamageText* element) override;
};

}  // namespace Nocthar
