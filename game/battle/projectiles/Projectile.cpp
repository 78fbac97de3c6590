#include "game/battle/projectiles/Projectile.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/IDamageable.hpp"
#include "game/foundations/helpers/ZPositioner.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Projectile);

void Projectile::OnCreate() {
    col = GetComponent<engine::Collider2D>();
    zPositioner = GetComponent<ZPositioner>();
    if (!zPositioner) zPositioner = GetGameObject()->AddComponent<ZPositioner>();
    trailRenderer = GetComponentInChildren<engine::TrailRenderer>(true);
}

void Projectile::Init(EntityManager* manager, Character* player) {
    entityManager = manager;
    playerCharacter = player;
    if (zPositioner && playerCharacter) zPositioner->Init(playerCharacter->GetTransform());
}

void Projectile::Setup(int32_t index, engine::Vector2 position, float dmg, float kb, float spd,
                       engine::LayerMask layer) {
    GetTransform()->SetPosition({position.x, position.y, 0});
    if (trailRenderer) trailRenderer->Clear();
    projectileIndex = index;
    damage = dmg;
    knockback = kb;
    speed = spd;
    targetLayer = layer;
    if (col) col->SetEnabled(true);
    onHitDamageable.Renew();
}

void Projectile::Launch(engine::Vector2 dir) {
    direction = dir.Magnitude() <= MIN_DIRECTION ? engine::Vector2{} : dir.Normalized();
    moveCoroutine = StartRoutine(Move());
}

engine::Routine Projectile::Move() {
    distanceTravelled = 0;
    engine::Transform* transform = GetTransform();
    engine::Transform* body = projectileSpriteRenderer ? projectileSpriteRenderer->GetTransform() : transform;
    for (;;) {
        // Tested before the step: the last step may carry the shot up to one step past
        // its longest flight, and a speed run out ends it on the next frame.
        if (!(distanceTravelled < maxDistance) || !(speed > 0)) {
            if (col) col->SetEnabled(false);
            HitNothing();
            co_return;
        }
        const float dt = engine::Time::DeltaTime();
        const float step = speed * dt;
        const engine::Vector3 p = transform->Position();
        transform->SetPosition({p.x + direction.x * step, p.y + direction.y * step, p.z});
        // What it covers: a shot launched nowhere never reaches its range.
        distanceTravelled += direction.IsZero() ? 0 : step;
        // About (0, 0, -1): clockwise on screen for a positive speed.
        body->Rotate(-dt * 100.0f * rotationSpeed);
        speed -= airResistance * dt;
        co_await engine::NextFrame();
    }
}

void Projectile::OnTriggerEnter(engine::Collider2D* other) { CollisionCheck(other); }

void Projectile::CollisionCheck(engine::Collider2D* other) {
    // One contact per launch: the first one switches the collider off, and a second
    // contact of the same step finds it off.
    if (!other || !col || !col->Enabled()) return;
    if (!targetLayer.Contains(other->GetGameObject()->Layer())) return;
    col->SetEnabled(false);
    StopRoutine(moveCoroutine);
    // The target's collider may sit on the damageable's own object (the player) or on
    // a child of it (a monster's hitbox).
    if (auto* damageable = other->GetGameObject()->GetComponentInParent<IDamageable>())
        HitDamageable(damageable);
    else
        HitNothing();
}

void Projectile::HitDamageable(IDamageable* damageable) {
    damageable->TakeDamage(damage, direction * knockback);
    onHitDamageable.Get().Invoke(damage);
    DestroyProjectile();
}

void Projectile::HitNothing() { DestroyProjectile(); }

void Projectile::DestroyProjectile() { StartRoutine(DestroyProjectileAnimation()); }

engine::Routine Projectile::DestroyProjectileAnimation() {
    ShowBody(false);
    if (destructionParticleSystem) destructionParticleSystem->Play();
    co_await engine::WaitForSeconds(EndEffectDuration());
    ShowBody(true);
    ReturnToPool();
}

engine::Vector2 Projectile::Position2D() const { return GetTransform()->Position().XY(); }

void Projectile::ShowBody(bool shown) {
    if (projectileSpriteRenderer && projectileSpriteRenderer->GetGameObject() != GetGameObject())
        projectileSpriteRenderer->GetGameObject()->SetActive(shown);
    else if (projectileSpriteRenderer)
        projectileSpriteRenderer->SetEnabled(shown);
}

float Projectile::EndEffectDuration() const {
    return destructionParticleSystem ? destructionParticleSystem->Duration() : 0;
}

void Projectile::ReturnToPool() {
    // The flight's listeners go now rather than at the next take: a grenade's throw
    // lives on in the listeners of its fragments, and a fragment waiting in its pool
    // should not keep that throw's event from serving again.
    onHitDamageable.Get().Clear();
    // Returning switches the object off, which ends the running routine: nothing may
    // follow this call.
    if (entityManager)
        entityManager->DespawnProjectile(projectileIndex, this);
    else
        GetGameObject()->SetActive(false);
}

void Projectile::Reflect(engine::Reflector& r) {
    r("projectileSpriteRenderer", projectileSpriteRenderer);
    r("maxDistance", maxDistance);
    r("rotationSpeed", rotationSpeed);
    r("airResistance", airResistance);
    r("destructionParticleSystem", destructionParticleSystem);
}

}  // namespace Nocthar
