#pragma once
// The pooled out-and-back blade: bound once by its pool, armed at every take (with a
// fresh hit event), then thrown. It flies maxDistance out along the aimed direction,
// slowing down, and back to its return point, speeding up, each leg in throwTime
// seconds; it spins all the while, grows in at the start and shrinks out at the end,
// and sweeps a circle over its path that hurts every target of its layer, the same
// target again only after damageDelay seconds.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/RaycastHit2D.hpp"
#include "game/battle/HitEvent.hpp"
#include "game/battle/ReservedQueryBuffer.hpp"

namespace engine {
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace Nocthar {

class EntityManager;
class Character;
class ZPositioner;

class Boomerang : public engine::Component {
public:
    void OnCreate() override;
    virtual void Init(EntityManager* entityManager, Character* playerCharacter);
    virtual void Setup(int32_t boomerangIndex, engine::Vector2 position, float damage, float knockback,
                       float throwDistance, float throwTime, engine::LayerMask targetLayer);
    virtual void Throw(engine::Transform* returnTransform, engine::Vector2 toPosition);
    virtual engine::Routine ThrowRoutine(engine::ObjectRef<engine::Transform> returnTransform,
                                         engine::Vector2 direction, float throwDistance);
    virtual void DestroyThrowable();

    HitEvent::EventType& OnHitDamageable() { return onHitDamageable.Get(); }
    float Range() const { return maxDistance; }
    float ThrowTime() const { return throwTime; }
    float Radius() const { return radius; }
    float Damage() const { return damage; }
    engine::Vector2 InitialScale() const { return initialScale; }
    engine::SpriteRenderer* Sprite() const { return boomerangSpriteRenderer; }
    bool Flying() const { return flight.IsRunning(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine DestroyThrowableAnimation();
    // One step of the path: sweeps from prevPosition to the new position and hurts what
    // it touches, with knockback on the way out only.
    void Sweep(engine::Vector2 to, bool outbound);
    void Age(float dt);
    void Spin(float dt);
    void SetSpriteScale(float factor);

    // Designer data.
    engine::SpriteRenderer* boomerangSpriteRenderer = nullptr;
    float rotationSpeed = 2;
    float damageDelay = 0.1f;
    // Measured at creation, then the run time.
    engine::Vector2 initialScale{1, 1};
    float throwTime = 1;
    float maxDistance = 0;
    float radius = 0;
    engine::LayerMask targetLayer;
    float damage = 0;
    float knockback = 0;
    EntityManager* entityManager = nullptr;
    Character* playerCharacter = nullptr;
    ZPositioner* zPositioner = nullptr;
    int32_t boomerangIndex = -1;
    engine::TrailRenderer* trailRenderer = nullptr;
    HitEvent onHitDamageable;

    engine::RoutineHandle flight;
    // The seconds since each swept object was last hit, for one throw; kept between
    // throws so that a step allocates nothing.
    std::vector<std::pair<engine::GameObject*, float>> hitMonsterTimes =
        ReservedQueryBuffer<std::pair<engine::GameObject*, float>>();
    std::vector<engine::RaycastHit2D> hits = ReservedQueryBuffer<engine::RaycastHit2D>();
    engine::Vector2 prevPosition;
};

}  // namespace Nocthar
