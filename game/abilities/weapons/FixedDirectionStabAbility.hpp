#pragma once
// A stab to the right or to the left only, whichever side the player looks to.
#include "game/abilities/weapons/StabAbility.hpp"

namespace Nocthar {

class FixedDirectionStabAbility : public StabAbility {
protected:
    void Attack() override;
    engine::Vector2 StabDirection() const override;
};

}  // namespace Nocthar
