#pragma once
// The throwable that leaves a fire where it comes to rest. Its burns credit the
// player's damage dealt only when it was thrown for the player: one thrown at the
// player (its target layer holds the player's layer) burns without crediting anyone.
#include "game/battle/throwables/Throwable.hpp"

namespace engine {
class ParticleSystem;
}

namespace Nocthar {

class IDamageable;
class MolotovFire;

class MolotovThrowable : public Throwable {
public:
    void Setup(int32_t throwableIndex, engine::Vector2 position, float damage, float knockback, float timeInAir,
               engine::LayerMask targetLayer) override;
    void SetupFire(float duration, float fireRadius, float fireDamageRate);
    void Explode() override;
    // One burn hit.
    void Damage(IDamageable* damageable);

    MolotovFire* Fire() const { return molotovFire; }
    float Duration() const { return duration; }
    float FireRadius() const { return fireRadius; }
    float FireDamageRate() const { return fireDamageRate; }
    bool ThrownForPlayer() const { return thrownForPlayer; }
    bool Burning() const { return burning.IsRunning(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Burn();

    MolotovFire* molotovFire = nullptr;
    engine::ParticleSystem* molotovExplosion = nullptr;
    // The template's fire until a weapon sets its own with SetupFire.
    float duration = 0;
    float fireRadius = 0;
    float fireDamageRate = 0;

    bool thrownForPlayer = false;
    engine::RoutineHandle burning;
};

}  // namespace Nocthar
