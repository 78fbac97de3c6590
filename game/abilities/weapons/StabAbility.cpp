/*
 * Thrusts a blade outwards in a straight line, then shrinks it away. Use measures and hides the
 * sprite; Attack starts Stab, which tests for hits on each frame of the thrust but not during the
 * shrink. Hits arrive through Hit and go on to the virtual DamageMonster, so a subclass can change
 * the damage, the direction or the whole routine separately.
 */
#include "game/abilities/weapons/StabAbility.hpp"

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/monsters/Monster.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(StabAbility);

void StabAbility::Use() {
    MeleeAbility::Use();
    if (!weaponSpriteRenderer) return;
    const engine::Vector3 extents = weaponSpriteRenderer->GetBounds().extents;
    weaponSize = {extents.x * 2, extents.y * 2};
    weaponSpriteRenderer->SetEnabled(false);
}

void StabAbility::Attack() { StartRoutine(Stab()); }

engine::Vector2 StabAbility::StabDirection() const {
    return playerCharacter ? playerCharacter->LookDirection() : engine::Vector2{1, 0};
}

void StabAbility::DamageMonster(Monster* monster, float hitDamage, engine::Vector2 hitKnockback) {
    monster->TakeDamage(hitDamage, hitKnockback);
}

engine::Routine StabAbility::Stab() {
    ClearHits();
    float t = 0;
    // The thrust is charged to the cooldown clock, so the next one comes a full
    // cooldown after this one ends.
    timeSinceLastAttack -= stabTime;
    engine::SpriteRenderer* sprite = weaponSpriteRenderer;
    if (!sprite || !(stabTime > 0)) co_return;
    engine::Transform* blade = sprite->GetTransform();
    sprite->SetEnabled(true);
    // Fixed for the whole stab; only the player's centre is read again each frame.
    const engine::Vector2 d = StabDirection();
    const float angle = DirectionAngle(d);

    while (t < stabTime) {
        // The box centre: its inner edge starts at stabOffset and moves out by stabDistance over
        // stabTime. With a distance of 2 and a time of 0.5, it has moved 1 at t = 0.25.
        const float reach = stabOffset + weaponSize.x * 0.5f + (stabDistance / stabTime) * t;
        const engine::Vector2 p = PlayerCentre() + d * reach;
        BoxHit(p, weaponSize, d);
        blade->SetPosition({p, 0});
        blade->SetLocalRotation(angle);
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }

    // Shrinks towards the player while its inner end stays where the thrust left it.
    const engine::Vector3 startScale = blade->LocalScale();
    t = 0;
    // t gains 4 a second, so the shrink lasts about a quarter of a second.
    while (t < 1) {
        // The fraction of the scale left by the previous frame, 1 on the first pass; a zero start
        // scale must not be divided by.
        const float k = startScale.x != 0 ? blade->LocalScale().x / startScale.x : 0;
        const engine::Vector2 p = PlayerCentre() + d * (stabDistance + stabOffset + k * weaponSize.x * 0.5f);
        blade->SetLocalPosition({p, 0});
        // The fourth power holds the size at first: t = 0.5 still leaves 0.9375 of it.
        const float shrink = 1 - std::clamp(t * t * t * t, 0.0f, 1.0f);
        blade->SetLocalScale({startScale.x * shrink, startScale.y * shrink, 0});
        t += engine::Time::DeltaTime() * 4;
        co_await engine::NextFrame();
    }
    // The next stab takes its start scale from the blade, so the full scale must be put back
    // before hiding it.
    blade->SetLocalScale({startScale.x, startScale.y, 0});
    sprite->SetEnabled(false);
}

void StabAbility::Reflect(engine::Reflector& r) {
    MeleeAbility::Reflect(r);
    r("stabOffset", stabOffset);
    r("stabDistance", stabDistance);
    r("stabTime", stabTime);
    if (r.Reading() && !(stabTime > 0)) r.Fail("stabTime", "must be above 0, got " + std::to_string(stabTime));
}

}  // namespace Nocthar
