#pragma once
// The projectile kind that goes off where it ends: its contact or the end of its
// flight becomes an explosion that grows to its radius within explosionDuration and
// hurts every collider of its layer once as the circle reaches it.
#include <vector>

#include "game/battle/ReservedQueryBuffer.hpp"
#include "game/battle/projectiles/Projectile.hpp"

namespace Nocthar {

class ExplosiveProjectile : public Projectile {
public:
    // Made with room for the crowd a pull or blast may reach, once the crowd is known.
    void Init(EntityManager* entityManager, Character* playerCharacter) override;
    static constexpr float DEFAULT_EXPLOSION_DURATION = 0.25f;

    // Arms the coming explosion; between Setup and Launch.
    void SetupExplosion(float explosionDamage, float explosionRadius, float explosionKnockback);

    void HitDamageable(IDamageable* damageable) override;
    void HitNothing() override;

    float ExplosionRadius() const { return explosionRadius; }
    float ExplosionDamage() const { return explosionDamage; }
    float ExplosionDuration() const { return explosionDuration; }
    engine::SpriteRenderer* ExplosionSprite() const { return explosionSpriteRenderer; }
    bool Exploding() const { return explosion.IsRunning(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Explosion();
    void StartExplosion();

    engine::LayerMask explosionLayerMask;
    float explosionRadius = 0;
    float explosionDamage = 0;
    float explosionKnockback = 0;
    float explosionDuration = DEFAULT_EXPLOSION_DURATION;
    engine::SpriteRenderer* explosionSpriteRenderer = nullptr;

    engine::RoutineHandle explosion;
    // Kept between explosions so that a frame of the blast allocates nothing, with room
    // made at creation so that not even a blast's first frame does.
    std::vector<engine::Collider2D*> overlaps = ReservedQueryBuffer<engine::Collider2D*>();
    std::vector<engine::Collider2D*> damagedColliders = ReservedQueryBuffer<engine::Collider2D*>();
};

}  // namespace Nocthar
