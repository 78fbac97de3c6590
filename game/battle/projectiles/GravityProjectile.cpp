#include "game/battle/projectiles/GravityProjectile.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/IDamageable.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GravityProjectile);

void GravityProjectile::Init(EntityManager* manager, Character* player) {
    Projectile::Init(manager, player);
    if (!manager) return;
    overlaps.reserve(manager->CrowdColliderRoom());
}

void GravityProjectile::HitDamageable(IDamageable* damageable) {
    gravity = StartRoutine(Gravity(engine::ObjectRef<IDamageable>(damageable)));
}

void GravityProjectile::HitNothing() { gravity = StartRoutine(Gravity({})); }

engine::Routine GravityProjectile::Gravity(engine::ObjectRef<IDamageable> target) {
    engine::Transform* transform = GetTransform();
    float t = 0;
    const bool riding = target.Get() != nullptr;
    engine::Vector3 offset{};
    engine::Vector3 anchor{};
    if (IDamageable* d = target.Get()) {
        anchor = d->GetTransform()->Position();
        offset = transform->Position() - anchor;
    }
    while (t < gravityDuration) {
        const float dt = engine::Time::DeltaTime();
        if (riding) {
            // The target may die and go back to its pool while the well still runs:
            // the well then stays where the target was last, rather than following
            // whatever takes that object from the pool next.
            if (IDamageable* d = target.Get()) anchor = d->GetTransform()->Position();
            transform->SetPosition(anchor + offset);
        }
        const engine::Vector2 centre = Position2D();
        overlaps.clear();
        // A pull gathers a crowd in a pile: room for all of it, a no-op once it has it.
        if (entityManager) overlaps.reserve(entityManager->CrowdColliderRoom());
        engine::Physics2D::OverlapCircleAll(centre, gravityRadius, gravityLayerMask, overlaps);
        for (engine::Collider2D* c : overlaps) {
            const engine::Vector2 toCentre = centre - c->GetTransform()->Position().XY();
            const float d = toCentre.Magnitude();
            if (d <= MIN_DIRECTION) continue;
            if (auto* damageable = c->GetGameObject()->GetComponentInParent<IDamageable>())
                damageable->Knockback(toCentre / d * (dt * gravityForce / (d * d)));
        }
        t += dt;
        co_await engine::NextFrame();
    }
    ReturnToPool();
}

void GravityProjectile::Reflect(engine::Reflector& r) {
    Projectile::Reflect(r);
    r("gravityLayerMask", gravityLayerMask);
    r("gravityRadius", gravityRadius);
    r("gravityForce", gravityForce);
    r("gravityDuration", gravityDuration);
}

}  // namespace Nocthar
