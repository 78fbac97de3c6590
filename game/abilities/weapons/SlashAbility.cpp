/*
 * Sweeps a blade through an arc, testing for hits at each step. Use measures the sprite and its
 * scale and hides it; Attack plays the sound and starts Slash, which moves, turns and scales the
 * blade once a frame and hides it again. The sizes taken in Use are the full-size reference that
 * Slash multiplies, so Use has to come first.
 */
#include "game/abilities/weapons/SlashAbility.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/battle/Character.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(SlashAbility);

void SlashAbility::Use() {
    MeleeAbility::Use();
    if (!weaponSpriteRenderer) return;
    const engine::Vector3 extents = weaponSpriteRenderer->GetBounds().extents;
    // Extents are half sizes, hence the doubling.
    weaponSize = {extents.x * 2, extents.y * 2};
    const engine::Vector3 scale = weaponSpriteRenderer->GetTransform()->LocalScale();
    initialWeaponScale = {scale.x, scale.y};
    weaponSpriteRenderer->SetEnabled(false);
}

void SlashAbility::Attack() {
    PlayAttackSound();
    StartRoutine(Slash());
}

engine::Routine SlashAbility::Slash() {
    ClearHits();
    float t = 0;
    timeSinceLastAttack -= slashTime;
    engine::SpriteRenderer* sprite = weaponSpriteRenderer;
    // Also keeps the division by slashTime below from meeting zero.
    if (!sprite || !(slashTime > 0)) co_return;
    engine::Transform* blade = sprite->GetTransform();
    sprite->SetEnabled(true);
    // Read once, so turning mid-sweep does not bend the arc, while the player's centre is followed
    // every frame.
    const engine::Vector2 d0 = playerCharacter ? playerCharacter->LookDirection() : engine::Vector2{1, 0};

    while (t < slashTime) {
        float m = 1;
        if (t < scaleInTime) {
            // Quadratic ease: with scaleInTime 0.1, t = 0.05 gives u = 0.5 and m = 0.75. The
            // shrink mirrors it.
            const float u = 1 - t / scaleInTime;
            m = 1 - u * u;
        } else if (t > slashTime - scaleInTime) {
            const float u = 1 - (slashTime - t) / scaleInTime;
            m = 1 - u * u;
        }
        // Clockwise from half the arc on the counter-clockwise side to half on the other.
        const float phi = slashAngle * (slashTime * 0.5f - t) / slashTime * 0.017453292f;
        const float c = std::cos(phi), s = std::sin(phi);
        const engine::Vector2 d{d0.x * c - d0.y * s, d0.y * c + d0.x * s};
        // Half the scaled length is added so that the inner edge stays at slashOffset while the
        // blade grows outwards.
        const float reach = slashOffset + m * weaponSize.x * 0.5f;
        const engine::Vector2 p = PlayerCentre() + d * reach;
        BoxHit(p, {m * weaponSize.x, m * weaponSize.y}, d);
        blade->SetPosition({p, 0});
        blade->SetLocalRotation(DirectionAngle(d));
        blade->SetLocalScale({m * initialWeaponScale.x, m * initialWeaponScale.y, 0});
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    sprite->SetEnabled(false);
}

void SlashAbility::Reflect(engine::Reflector& r) {
    MeleeAbility::Reflect(r);
    r("slashAngle", slashAngle);
    r("slashOffset", slashOffset);
    r("slashTime", slashTime);
    r("scaleInTime", scaleInTime);
    if (r.Reading()) {
        // The half limit keeps growing and shrinking from overlapping. The negated tests refuse
        // NaN as well.
        if (!(slashTime > 0)) r.Fail("slashTime", "must be above 0, got " + std::to_string(slashTime));
        else if (!(scaleInTime > 0) || scaleInTime > slashTime * 0.5f)
            r.Fail("scaleInTime", "must be above 0 and at most half of slashTime, got " + std::to_string(scaleInTime));
    }
}

}  // namespace Nocthar
