/*
 * Runs the well as a single routine that Explode starts: each frame of the growing and shrinking
 * phases sizes the drawing and pulls with a matching radius, while the hold between them only
 * pulls. ApplyGravity queries the target layer afresh on every call, so bodies may enter or leave
 * while the well is open. The query buffer is shared by those calls and cleared in each.
 */
#include "game/battle/throwables/GravityThrowable.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/IDamageable.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GravityThrowable);

void GravityThrowable::Init(EntityManager* manager, Character* player) {
    Throwable::Init(manager, player);
    if (!manager) return;
    overlaps.reserve(manager->CrowdColliderRoom());
}

namespace {
constexpr float GROW_RATE = 3;  // the well opens and closes in a third of a second
}

void GravityThrowable::Explode() { gravity = StartRoutine(Gravity()); }

// Takes a diameter, hence the doubled radius at the calls that size the well.
void GravityThrowable::ScaleWell(float size) {
    if (gravityWell) gravityWell->GetTransform()->SetLocalScale({size, size, 0});
}

engine::Routine GravityThrowable::Gravity() {
    if (gravityWell) gravityWell->SetActive(true);
    ShowSprite(false);
    if (wellParticles) {
        // The previous well ended with its emission switched off, so a reused object has to switch
        // it on again.
        wellParticles->SetEmissionEnabled(true);
        if (!wellParticles->IsPlaying()) wellParticles->Play();
    }
    float t = 0;
    while (t < 1) {
        ScaleWell(2 * gravityRadius * t);
        ApplyGravity(gravityRadius * t);
        t += GROW_RATE * engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // The last growing step usually carries t past 1 and ends the loop unscaled, so the full size
    // is set here exactly.
    ScaleWell(2 * gravityRadius);
    t = 0;
    while (t < gravityDuration) {
        ApplyGravity(gravityRadius);
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    t = 1;
    while (t > 0) {
        ScaleWell(2 * gravityRadius * t);
        ApplyGravity(gravityRadius * t);
        t -= GROW_RATE * engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    ScaleWell(0);
    if (wellParticles) wellParticles->SetEmissionEnabled(false);
    if (gravityWell) gravityWell->SetActive(false);
    // Undoes the hiding done at the start, before the throwable is given up, so that a reused one
    // is not left invisible.
    ShowSprite(true);
    DestroyThrowable();
}

void GravityThrowable::ApplyGravity(float radius) {
    // The growing phase begins at t = 0, where there is no circle to query yet.
    if (!(radius > 0)) return;
    const engine::Vector2 centre = Position2D();
    const float dt = engine::Time::DeltaTime();
    overlaps.clear();
    // A well gathers a crowd in a pile: room for all of it, a no-op once it has it.
    if (entityManager) overlaps.reserve(entityManager->CrowdColliderRoom());
    engine::Physics2D::OverlapCircleAll(centre, radius, targetLayer, overlaps);
    for (engine::Collider2D* c : overlaps) {
        const engine::Vector2 toCentre = centre - c->GetTransform()->Position().XY();
        const float d = toCentre.Magnitude();
        // Also keeps the division below away from zero: even with a cutoff of 0, a body exactly at
        // the centre is skipped.
        if (d <= cutoffRadius) continue;
        // Falls off as 1 / d, per collider and frame.
        if (auto* damageable = c->GetGameObject()->GetComponentInParent<IDamageable>())
            damageable->Knockback(toCentre / d * (dt * gravityForce / d));
    }
}

void GravityThrowable::Reflect(engine::Reflector& r) {
    Throwable::Reflect(r);
    r("gravityWell", gravityWell);
    r("wellParticles", wellParticles);
    r("gravityRadius", gravityRadius);
    r("gravityForce", gravityForce);
    r("gravityDuration", gravityDuration);
    r("cutoffRadius", cutoffRadius);
}

}  // namespace Nocthar
