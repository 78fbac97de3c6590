#pragma once
// Chest loot that pulls every magnetic pick-up on the field to the character, with the
// background's shockwave, then is destroyed.
#include "game/battle/pickups/Collectable.hpp"

namespace Nocthar {

class Magnet : public Collectable {
public:
    void OnCollected() override;
};

}  // namespace Nocthar
