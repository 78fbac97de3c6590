#pragma once
// The projectile kind that becomes a pulling well where it ends: for gravityDuration
// seconds it draws every body of its layer within gravityRadius towards it, by
// gravityForce / d squared, riding on the target it hit. It deals no damage.
#include <vector>

#include "engine/core/ObjectRef.hpp"
#include "game/battle/ReservedQueryBuffer.hpp"
#include "game/battle/projectiles/Projectile.hpp"

namespace Nocthar {

class GravityProjectile : public Projectile {
public:
    // Made with room for the crowd a pull or blast may reach, once the crowd is known.
    void Init(EntityManager* entityManager, Character* playerCharacter) override;
    void HitDamageable(IDamageable* damageable) override;
    void HitNothing() override;

    float GravityRadius() const { return gravityRadius; }
    float GravityForce() const { return gravityForce; }
    float GravityDuration() const { return gravityDuration; }
    bool Pulling() const { return gravity.IsRunning(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Gravity(engine::ObjectRef<IDamageable> damageable);

    engine::LayerMask gravityLayerMask;
    float gravityRadius = 0;
    float gravityForce = 0;
    float gravityDuration = 0;

    engine::RoutineHandle gravity;
    std::vector<engine::Collider2D*> overlaps = ReservedQueryBuffer<engine::Collider2D*>();
};

}  // namespace Nocthar
