#pragma once
// The pooled straight-flying shot: bound once by its pool (Init), armed at every take
// (Setup, which also gives it a fresh hit event), then launched. It flies along its
// direction, spinning and slowing under its air resistance, and ends at its first
// contact with a collider of its target layer, after its longest flight, or when its
// speed has run out; then it plays its end effect and returns itself to its pool.
// The kinds turn the end into an explosion or a pulling well.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/battle/HitEvent.hpp"

namespace engine {
class Collider2D;
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace Nocthar {

class EntityManager;
class Character;
class IDamageable;
class ZPositioner;

class Projectile : public engine::Component {
public:
    // Shorter directions than this launch nowhere.
    static constexpr float MIN_DIRECTION = 1e-5f;

    void OnCreate() override;
    virtual void Init(EntityManager* entityManager, Character* playerCharacter);
    virtual void Setup(int32_t projectileIndex, engine::Vector2 position, float damage, float knockback, float speed,
                       engine::LayerMask targetLayer);
    virtual void Launch(engine::Vector2 direction);
    virtual engine::Routine Move();
    virtual void HitDamageable(IDamageable* damageable);
    virtual void HitNothing();
    virtual void DestroyProjectile();
    void OnTriggerEnter(engine::Collider2D* other) override;
    void CollisionCheck(engine::Collider2D* other);

    HitEvent::EventType& OnHitDamageable() { return onHitDamageable.Get(); }
    const HitEvent& HitEvents() const { return onHitDamageable; }

    float Speed() const { return speed; }
    float Damage() const { return damage; }
    float KnockbackAmount() const { return knockback; }
    float MaxDistance() const { return maxDistance; }
    engine::Vector2 Direction() const { return direction; }
    engine::LayerMask TargetLayer() const { return targetLayer; }
    int32_t ProjectileIndex() const { return projectileIndex; }
    float DistanceTravelled() const { return distanceTravelled; }
    engine::Collider2D* Collider() const { return col; }
    engine::SpriteRenderer* BodySprite() const { return projectileSpriteRenderer; }
    bool Flying() const { return moveCoroutine.IsRunning(); }

    void Reflect(engine::Reflector& r) override;

protected:
    engine::Vector2 Position2D() const;
    engine::Routine DestroyProjectileAnimation();
    // Hides or shows the body sprite's object.
    void ShowBody(bool shown);
    float EndEffectDuration() const;
    void ReturnToPool();

    // Designer data.
    engine::SpriteRenderer* projectileSpriteRenderer = nullptr;
    float maxDistance = 0;
    float rotationSpeed = 0;
    float airResistance = 0;
    engine::ParticleSystem* destructionParticleSystem = nullptr;
    // Run time.
    engine::LayerMask targetLayer;
    float speed = 0;
    float damage = 0;
    float knockback = 0;
    EntityManager* entityManager = nullptr;
    Character* playerCharacter = nullptr;
    engine::Collider2D* col = nullptr;
    ZPositioner* zPositioner = nullptr;
    engine::RoutineHandle moveCoroutine;
    int32_t projectileIndex = -1;
    engine::Vector2 direction;
    engine::TrailRenderer* trailRenderer = nullptr;
    HitEvent onHitDamageable;
    float distanceTravelled = 0;
};

}  // namespace Nocthar
