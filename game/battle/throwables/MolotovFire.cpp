/*
 * Plays one fire from ignition to burning out: Burn swells the flames, deals its damage in evenly
 * spaced passes at full size, then shrinks them away. Nobody is hurt while the size changes. The
 * fire finds the bodies itself but hands each one to the molotov that lit it, which must therefore
 * stay valid until the last pass.
 */
#include "game/battle/throwables/MolotovFire.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/battle/IDamageable.hpp"
#include "game/battle/throwables/MolotovThrowable.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(MolotovFire);

// Rounds up, so a started interval still gets its burn: 2.2 s at 2 burns per second is 4.4, giving
// 5. A zero or negative rate or duration gives none.
int MolotovFire::BurnCount(float duration, float fireDamageRate) {
    if (!(fireDamageRate > 0) || !(duration * fireDamageRate > 0)) return 0;
    return static_cast<int>(std::ceil(duration * fireDamageRate));
}

void MolotovFire::Scale(float size) {
    GetTransform()->SetLocalScale({size, size, 0});
    // Particles on the fire's own object were already scaled by the line above.
    if (fireParticles && fireParticles->GetGameObject() != GetGameObject())
        fireParticles->GetTransform()->SetLocalScale({size, size, 0});
}

engine::Routine MolotovFire::Burn(MolotovThrowable* molotov, float, float, float duration, float fireRadius,
                                  float fireDamageRate, engine::LayerMask targetLayer) {
    burns = 0;
    if (fireParticles) fireParticles->Play();
    float t = 0;
    while (t < 1) {
        Scale(2 * fireRadius * EasingUtils::EaseOutQuart(t));
        t += 3 * engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    Scale(2 * fireRadius);
    const int burnCount = BurnCount(duration, fireDamageRate);
    for (int i = 0; i < burnCount; ++i) {
        overlaps.clear();
        // The centre is read again for each pass, so the burn follows the fire if it is moved.
        engine::Physics2D::OverlapCircleAll(GetTransform()->Position().XY(), fireRadius, targetLayer, overlaps);
        // Per collider: a body with two colliders on the layer burns twice.
        for (engine::Collider2D* c : overlaps)
            if (auto* damageable = c->GetGameObject()->GetComponentInParent<IDamageable>()) molotov->Damage(damageable);
        ++burns;
        // The division is safe from a zero rate because BurnCount then allows no pass. The wait
        // also follows the last burn, so the flames stay full for one more interval before
        // shrinking.
        co_await engine::WaitForSeconds(1 / fireDamageRate);
    }
    t = 1;
    while (t > 0) {
        // Running the ease backwards keeps the fire near full size at first, about 94% at t = 0.5,
        // and collapses it at the end.
        Scale(2 * fireRadius * EasingUtils::EaseOutQuart(t));
        t -= 4 * engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    if (fireParticles) fireParticles->Stop();
}

void MolotovFire::Reflect(engine::Reflector& r) { r("fireParticles", fireParticles); }

}  // namespace Nocthar
