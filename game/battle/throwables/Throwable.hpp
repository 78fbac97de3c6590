#pragma once
// The pooled lobbed object, as its spawners use it: bound once by its pool, armed at
// every take, then thrown at a point. ThrowTime is the time from the throw until it
// comes to rest, by which throwers lead a moving target.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/LayerMask.hpp"

namespace Nocthar {

class EntityManager;
class Character;

class Throwable : public engine::Component {
public:
    virtual void Init(EntityManager* entityManager, Character* playerCharacter) = 0;
    virtual void Setup(int32_t throwableIndex, engine::Vector2 position, float damage, float knockback, float timeInAir,
                       engine::LayerMask targetLayer) = 0;
    virtual void Throw(engine::Vector2 toPosition) = 0;
    virtual float ThrowTime() const = 0;
};

}  // namespace Nocthar
