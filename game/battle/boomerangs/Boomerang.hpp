#pragma once
// The pooled out-and-back blade, as its throwers use it: bound once by its pool,
// armed at every take, then thrown toward a point and back to a moving transform.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/LayerMask.hpp"

namespace Nocthar {

class EntityManager;
class Character;

class Boomerang : public engine::Component {
public:
    virtual void Init(EntityManager* entityManager, Character* playerCharacter) = 0;
    virtual void Setup(int32_t boomerangIndex, engine::Vector2 position, float damage, float knockback,
                       float throwDistance, float throwTime, engine::LayerMask targetLayer) = 0;
    virtual void Throw(engine::Transform* returnTransform, engine::Vector2 toPosition) = 0;
};

}  // namespace Nocthar
