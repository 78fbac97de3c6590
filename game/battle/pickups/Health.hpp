#pragma once
// Chest loot that heals the character by a fixed amount, then is destroyed.
#include "game/battle/pickups/Collectable.hpp"

namespace Nocthar {

class Health : public Collectable {
public:
    void OnCollected() override;
    float HealAmount() const { return healAmount; }
    void Reflect(engine::Reflector& r) override;

private:
    float healAmount = 30;
};

}  // namespace Nocthar
