#pragma once
// The pooled lobbed object: bound once by its pool, armed at every take (with a fresh
// hit event), then thrown at a point on the ground. It flies in shrinking bounces over
// the ground plane with a height above it (drawn with a shadow on the ground), rolls
// to a stop for delayTime seconds and goes off; the plain kind just vanishes.
// ThrowTime is the lead by which throwers aim at a moving target.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/battle/HitEvent.hpp"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace Nocthar {

class EntityManager;
class Character;
class ZPositioner;

class Throwable : public engine::Component {
public:
    void OnCreate() override;
    virtual void Init(EntityManager* entityManager, Character* playerCharacter);
    virtual void Setup(int32_t throwableIndex, engine::Vector2 position, float damage, float knockback, float timeInAir,
                       engine::LayerMask targetLayer);
    virtual void Throw(engine::Vector2 toPosition);
    virtual engine::Routine ThrowRoutine(engine::Vector2 direction, float throwDistance);
    virtual void Explode();
    virtual void DestroyThrowable();
    virtual float ThrowTime() const { return throwTime; }

    // The bouncing time after the first arc: the sum over k = 1..N of 2 b^k sqrt(2 g h) / g.
    float ComputeThrowTime() const;
    // The launch speed at which the bouncing covers throwDistance.
    float InitialVelocityForThrowDistance(float throwDistance, float vy) const;

    HitEvent::EventType& OnHitDamageable() { return onHitDamageable.Get(); }
    float Range() const { return maxDistance; }
    float RotationSpeed() const { return rotationSpeed; }
    int32_t MaxBounceCount() const { return maxBounceCount; }
    float Damage() const { return damage; }
    engine::LayerMask TargetLayer() const { return targetLayer; }
    engine::SpriteRenderer* Sprite() const { return throwableSpriteRenderer; }
    engine::SpriteRenderer* Shadow() const { return shadowSpriteRenderer; }
    bool InFlight() const { return throwing.IsRunning(); }
    // Ground contacts of the current throw.
    int32_t BounceCount() const { return bounceCount; }

    void Reflect(engine::Reflector& r) override;

protected:
    engine::Routine DestroyThrowableAnimation();
    engine::Vector2 Position2D() const;
    void ShowSprite(bool shown);
    void ShowShadow(bool shown);

    // Designer data.
    engine::SpriteRenderer* throwableSpriteRenderer = nullptr;
    engine::SpriteRenderer* shadowSpriteRenderer = nullptr;
    float maxDistance = 0;
    int32_t maxBounceCount = 4;
    float throwHeight = 1;
    float bounciness = 0.5f;
    float delayTime = 1;
    float initialRotationSpeed = 2;
    // Run time.
    float rotationSpeed = 0;
    engine::LayerMask targetLayer;
    float damage = 0;
    float knockback = 0;
    EntityManager* entityManager = nullptr;
    Character* playerCharacter = nullptr;
    engine::Collider2D* col = nullptr;
    ZPositioner* zPositioner = nullptr;
    int32_t throwableIndex = -1;
    float throwTime = 0;
    HitEvent onHitDamageable;

    engine::RoutineHandle throwing;
    int32_t bounceCount = 0;
};

}  // namespace Nocthar
