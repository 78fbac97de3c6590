#pragma once
// The base of everything that takes hits: the player character and the monsters.
// Every hit passes a damage and a knockback vector and the receiver applies the
// knockback itself; Knockback alone is a push without damage (pulling wells).
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Nocthar {

class IDamageable : public engine::Component {
public:
    virtual void TakeDamage(float damage, engine::Vector2 knockback) = 0;
    virtual void Knockback(engine::Vector2 knockback) = 0;
};

}  // namespace Nocthar
