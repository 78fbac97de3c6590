#pragma once
// The pooled straight-flying shot, as the entity manager and the monsters use it:
// bound once by its pool, armed at every take, then launched. Its flight, hits and
// kinds are the projectile's own.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/LayerMask.hpp"

namespace Nocthar {

class EntityManager;
class Character;

class Projectile : public engine::Component {
public:
    virtual void Init(EntityManager* entityManager, Character* playerCharacter) = 0;
    virtual void Setup(int32_t projectileIndex, engine::Vector2 position, float damage, float knockback, float speed,
                       engine::LayerMask targetLayer) = 0;
    virtual void Launch(engine::Vector2 direction) = 0;
};

}  // namespace Nocthar
