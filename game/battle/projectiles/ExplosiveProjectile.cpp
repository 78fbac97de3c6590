#include "game/battle/projectiles/ExplosiveProjectile.hpp"

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/IDamageable.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ExplosiveProjectile);

void ExplosiveProjectile::Init(EntityManager* manager, Character* player) {
    Projectile::Init(manager, player);
    if (!manager) return;
    overlaps.reserve(manager->CrowdColliderRoom());
    damagedColliders.reserve(manager->CrowdColliderRoom());
}

namespace {
// The drawing spans 0.2 units at scale 1, so 10 x R covers the final radius.
constexpr float DRAWING_SCALE_PER_RADIUS = 10;
}  // namespace

void ExplosiveProjectile::SetupExplosion(float damage_, float radius, float knockback_) {
    explosionDamage = damage_;
    explosionRadius = radius;
    explosionKnockback = knockback_;
}

// The touched target is hurt only if the blast reaches it.
void ExplosiveProjectile::HitDamageable(IDamageable*) { StartExplosion(); }
void ExplosiveProjectile::HitNothing() { StartExplosion(); }

void ExplosiveProjectile::StartExplosion() { explosion = StartRoutine(Explosion()); }

engine::Routine ExplosiveProjectile::Explosion() {
    ShowBody(false);
    if (destructionParticleSystem) destructionParticleSystem->Play();
    float t = 0;
    damagedColliders.clear();
    const engine::Vector2 centre = Position2D();
    const float R = explosionRadius;
    while (t < 1) {
        if (explosionSpriteRenderer) {
            engine::Color c = explosionSpriteRenderer->GetColor();
            c.a = 0.5f * (1 - t * t * t * t);
            explosionSpriteRenderer->SetColor(c);
            const float s = DRAWING_SCALE_PER_RADIUS * R * EasingUtils::EaseOutQuart(t);
            explosionSpriteRenderer->GetTransform()->SetLocalScale({s, s, s});
        }
        const float radius = t * R;
        overlaps.clear();
        // A blast in a crowd reaches all of it: room for it, a no-op once it has it.
        if (entityManager) {
            overlaps.reserve(entityManager->CrowdColliderRoom());
            damagedColliders.reserve(entityManager->CrowdColliderRoom());
        }
        if (radius > 0) engine::Physics2D::OverlapCircleAll(centre, radius, explosionLayerMask, overlaps);
        for (engine::Collider2D* c : overlaps) {
            // Once per collider: a body with two colliders on the layer is hurt twice.
            if (std::find(damagedColliders.begin(), damagedColliders.end(), c) != damagedColliders.end()) continue;
            damagedColliders.push_back(c);
            auto* damageable = c->GetGameObject()->GetComponentInParent<IDamageable>();
            if (!damageable) continue;
            const engine::Vector2 d = c->GetTransform()->Position().XY() - centre;
            const engine::Vector2 push = d.Magnitude() <= MIN_DIRECTION ? engine::Vector2{} : d.Normalized();
            damageable->TakeDamage(explosionDamage, push * explosionKnockback);
            onHitDamageable.Get().Invoke(explosionDamage);
        }
        // A length of 0 or less ends the growth after its first frame.
        t = explosionDuration > 0 ? t + engine::Time::DeltaTime() / explosionDuration : 1;
        co_await engine::NextFrame();
    }
    if (explosionSpriteRenderer) {
        engine::Color c = explosionSpriteRenderer->GetColor();
        c.a = std::max(0.0f, c.a - 1);
        explosionSpriteRenderer->SetColor(c);
    }
    const float effect = EndEffectDuration();
    if (explosionDuration < effect) co_await engine::WaitForSeconds(effect - explosionDuration);
    ShowBody(true);
    ReturnToPool();
}

void ExplosiveProjectile::Reflect(engine::Reflector& r) {
    Projectile::Reflect(r);
    r("explosionLayerMask", explosionLayerMask);
    // The template's blast until a spawner arms its own with SetupExplosion.
    r("explosionRadius", explosionRadius);
    r("explosionDamage", explosionDamage);
    r("explosionKnockback", explosionKnockback);
    r("explosionDuration", explosionDuration);
    r("explosionSpriteRenderer", explosionSpriteRenderer);
}

}  // namespace Nocthar
