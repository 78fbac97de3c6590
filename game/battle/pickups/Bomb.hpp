#pragma once
// Chest loot that hits every monster on screen with bombDamage, under a white flash of
// the screen, then is destroyed.
#include "game/battle/pickups/Collectable.hpp"

namespace Nocthar {

class Bomb : public Collectable {
public:
    void OnCollected() override;
    float BombDamage() const { return bombDamage; }
    void Reflect(engine::Reflector& r) override;

private:
    float bombDamage = 0;
};

}  // namespace Nocthar
