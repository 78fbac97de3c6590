/*
 * Turns the end of a throw into a lasting fire. When the base class's throw routine finishes its
 * roll it calls Explode, which starts a second routine that hides the bottle, waits for the whole
 * fire and only then gives the object back. The fire receives this object as its molotov, so burn
 * hits can come back through Damage, which reads the damage and knockback stored by Setup.
 */
#include "game/battle/throwables/MolotovThrowable.hpp"

#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/IDamageable.hpp"
#include "game/battle/throwables/MolotovFire.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(MolotovThrowable);

void MolotovThrowable::Setup(int32_t index, engine::Vector2 position, float dmg, float kb, float timeInAir,
                             engine::LayerMask layer) {
    Throwable::Setup(index, position, dmg, kb, timeInAir, layer);
    // A monster's or the boss's molotov aims at the player's layer; the player's own
    // burns the monsters and is credited to the player.
    thrownForPlayer = playerCharacter && !layer.Contains(playerCharacter->GetGameObject()->Layer());
}

void MolotovThrowable::SetupFire(float d, float radius, float rate) {
    duration = d;
    fireRadius = radius;
    fireDamageRate = rate;
}

// The handle is kept because Burning() reads it.
void MolotovThrowable::Explode() { burning = StartRoutine(Burn()); }

engine::Routine MolotovThrowable::Burn() {
    ShowSprite(false);
    ShowShadow(false);
    if (molotovFire) molotovFire->GetGameObject()->SetActive(true);
    if (molotovExplosion) molotovExplosion->Play();
    if (molotovFire)
        co_await molotovFire->Burn(this, damage, knockback, duration, fireRadius, fireDamageRate, targetLayer);
    if (molotovFire) molotovFire->GetGameObject()->SetActive(false);
    // Setup does not switch the renderers on, so without these two calls the next throw of this
    // pooled object would have no shadow.
    ShowSprite(true);
    ShowShadow(true);
    DestroyThrowable();
}

void MolotovThrowable::Damage(IDamageable* damageable) {
    const engine::Vector3 d = damageable->GetTransform()->Position() - GetTransform()->Position();
    const float length = d.Magnitude();
    // A target on the same spot gets no push, which avoids dividing by zero. Offset (3, 4, 0) has
    // length 5 and gives (0.6, 0.8), then scaled by knockback.
    const engine::Vector2 push = length <= 1e-5f ? engine::Vector2{} : engine::Vector2{d.x / length, d.y / length};
    damageable->TakeDamage(damage, push * knockback);
    if (thrownForPlayer && playerCharacter) playerCharacter->OnDealDamage().Invoke(damage);
}

void MolotovThrowable::Reflect(engine::Reflector& r) {
    Throwable::Reflect(r);
    r("molotovFire", molotovFire);
    r("molotovExplosion", molotovExplosion);
    r("duration", duration);
    r("fireRadius", fireRadius);
    r("fireDamageRate", fireDamageRate);
    // Written as a negated comparison so that NaN fails too.
    if (r.Reading() && !(fireDamageRate > 0))
        r.Fail("fireDamageRate", "must be above 0 (the burns wait 1 / rate seconds), got " +
                                     std::to_string(fireDamageRate));
}

}  // namespace Nocthar
