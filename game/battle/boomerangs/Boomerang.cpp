/*
 * Flies a pooled blade out and back and hurts what it passes over. OnCreate measures the sprite,
 * Init binds the manager and the player, Setup arms one throw, and Throw starts ThrowRoutine,
 * which in each frame moves the object, sweeps the stretch just covered, then spins, scales and
 * ages the hit times. After the second leg DestroyThrowable gives the object back through the
 * entity manager. Setup has to come before Throw, which takes its direction from the position and
 * its length from the maxDistance set there.
 */
#include "game/battle/boomerangs/Boomerang.hpp"

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/IDamageable.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"
#include "game/foundations/helpers/ZPositioner.hpp"

using engine::Vector2;

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Boomerang);

namespace {
constexpr float MIN_LENGTH = 1e-5f;
// Gives zero for lengths up to 1e-5, so a throw aimed at the blade's own position has no direction
// and its outward leg stays on the spot.
Vector2 UnitOrZero(Vector2 v) { return v.Magnitude() <= MIN_LENGTH ? Vector2{} : v.Normalized(); }
}  // namespace

void Boomerang::OnCreate() {
    if (boomerangSpriteRenderer) {
        // The full size is kept here because SetSpriteScale multiplies it by a factor that ends
        // each flight near zero; reading the scale later could pick up a shrunken one.
        const engine::Vector3 s = boomerangSpriteRenderer->GetTransform()->LocalScale();
        initialScale = {s.x, s.y};
        const engine::Vector3 size = boomerangSpriteRenderer->GetBounds().Size();
        // The sweep circle spans the longer side of the sprite: bounds of 0.6 by 0.4 give a radius
        // of 0.3.
        radius = std::max(size.x, size.y) / 2;
    }
    zPositioner = GetComponent<ZPositioner>();
    if (!zPositioner) zPositioner = GetGameObject()->AddComponent<ZPositioner>();
    trailRenderer = GetComponentInChildren<engine::TrailRenderer>(true);
}

void Boomerang::Init(EntityManager* manager, Character* player) {
    entityManager = manager;
    playerCharacter = player;
    if (zPositioner && playerCharacter) zPositioner->Init(playerCharacter->GetTransform());
}

// Overwrites the reflected throwTime as well, so the value passed here decides the length of each
// leg.
void Boomerang::Setup(int32_t index, Vector2 position, float dmg, float kb, float throwDistance, float time,
                      engine::LayerMask layer) {
    GetTransform()->SetPosition({position.x, position.y, 0});
    // Cleared after the move, so that the trail does not stretch from the end of the last throw to
    // the new start.
    if (trailRenderer) trailRenderer->Clear();
    damage = dmg;
    knockback = kb;
    boomerangIndex = index;
    targetLayer = layer;
    throwTime = time;
    maxDistance = throwDistance;
    onHitDamageable.Renew();
}

void Boomerang::Throw(engine::Transform* returnTransform, Vector2 toPosition) {
    const Vector2 direction = UnitOrZero(toPosition - GetTransform()->Position().XY());
    flight = StartRoutine(ThrowRoutine(engine::ObjectRef<engine::Transform>(returnTransform), direction, maxDistance));
}

engine::Routine Boomerang::ThrowRoutine(engine::ObjectRef<engine::Transform> returnTransform, Vector2 direction,
                                        float throwDistance) {
    engine::Transform* transform = GetTransform();
    // Times left from the last throw could hold back the first hits of this one.
    hitMonsterTimes.clear();
    Vector2 A = transform->Position().XY();
    prevPosition = A;
    const Vector2 C = A + direction * throwDistance;
    // A leg of no length of time is over at once.
    const auto advance = [this](float t, float dt) { return throwTime > 0 ? t + dt / throwTime : 1.0f; };
    // t is the elapsed fraction of a leg. With a throwTime of 0 each leg still runs its body once,
    // at t = 0, and then ends.
    float t = 0;
    while (t < 1) {
        const float dt = engine::Time::DeltaTime();
        const Vector2 p = A + (C - A) * engine::Mathf::Clamp01(EasingUtils::EaseOutQuad(t));
        transform->SetPosition({p.x, p.y, 0});
        // Sweep reads prevPosition as the start of the step, so it must run before prevPosition
        // moves on to p.
        Sweep(p, true);
        prevPosition = p;
        Spin(dt);
        // Grows in over the first fifth of the leg: half size at t = 0.1, full size from 0.2 on.
        SetSpriteScale(engine::Mathf::Clamp01(5 * t));
        Age(dt);
        t = advance(t, dt);
        co_await engine::NextFrame();
    }
    t = 0;
    while (t < 1) {
        const float dt = engine::Time::DeltaTime();
        // The thrower is followed as it moves. One that has died and gone back to its
        // pool is no longer a place to return to: the blade ends its way at the point
        // where the thrower was last.
        if (engine::Transform* back = returnTransform.Get()) A = back->Position().XY();
        const Vector2 p = C + (A - C) * engine::Mathf::Clamp01(EasingUtils::EaseInQuad(t));
        transform->SetPosition({p.x, p.y, 0});
        Sweep(p, false);
        prevPosition = p;
        Spin(dt);
        // Keeps full size until t = 0.8, then shrinks: half size at 0.9.
        SetSpriteScale(1 - engine::Mathf::Clamp01(5 * (t - 0.8f)));
        Age(dt);
        t = advance(t, dt);
        co_await engine::NextFrame();
    }
    DestroyThrowable();
}

void Boomerang::Sweep(Vector2 to, bool outbound) {
    const Vector2 step = to - prevPosition;
    const Vector2 u = UnitOrZero(step);
    // A blade that has not moved casts with zero direction and zero length.
    engine::Physics2D::CircleCastAll(prevPosition, radius, u, u.IsZero() ? 0 : step.Magnitude(), targetLayer, hits);
    for (const engine::RaycastHit2D& hit : hits) {
        engine::GameObject* o = hit.collider->GetGameObject();
        auto entry = std::find_if(hitMonsterTimes.begin(), hitMonsterTimes.end(),
                                  [o](const auto& e) { return e.first == o; });
        // A hit at exactly damageDelay is still held back. With a delay of 0.1 and frames of 0.04
        // the entry reads 0.04, 0.08 and 0.12 in the frames after a hit, so the third of them hits
        // again.
        if (entry != hitMonsterTimes.end() && !(entry->second > damageDelay)) continue;
        if (entry == hitMonsterTimes.end())
            hitMonsterTimes.emplace_back(o, 0.0f);
        else
            entry->second = 0;
        // The damage receiver may sit on a parent of the collider's object, while the hit time
        // above belongs to the collider's object itself.
        if (auto* damageable = o->GetComponentInParent<IDamageable>()) {
            // On the way out the push follows the blade's current step; on the way back it is
            // zero.
            damageable->TakeDamage(damage, outbound ? u * knockback : Vector2{});
            onHitDamageable.Get().Invoke(damage);
        }
    }
}

void Boomerang::Age(float dt) {
    for (auto& e : hitMonsterTimes) e.second += dt;
}

void Boomerang::Spin(float dt) {
    if (boomerangSpriteRenderer) boomerangSpriteRenderer->GetTransform()->Rotate(-dt * 100.0f * rotationSpeed);
}

void Boomerang::SetSpriteScale(float factor) {
    if (boomerangSpriteRenderer)
        boomerangSpriteRenderer->GetTransform()->SetLocalScale({initialScale.x * factor, initialScale.y * factor, 0});
}

void Boomerang::DestroyThrowable() { StartRoutine(DestroyThrowableAnimation()); }

engine::Routine Boomerang::DestroyThrowableAnimation() {
    if (boomerangSpriteRenderer) boomerangSpriteRenderer->SetEnabled(false);
    co_await engine::WaitForSeconds(0);
    // Shown again before the object goes back, because neither Setup nor Throw enables the sprite
    // for the next flight.
    if (boomerangSpriteRenderer) boomerangSpriteRenderer->SetEnabled(true);
    // Returning switches the object off and ends this routine: nothing may follow.
    if (entityManager)
        entityManager->DespawnBoomerang(boomerangIndex, this);
    else
        GetGameObject()->SetActive(false);
}

void Boomerang::Reflect(engine::Reflector& r) {
    r("boomerangSpriteRenderer", boomerangSpriteRenderer);
    r("rotationSpeed", rotationSpeed);
    r("damageDelay", damageDelay);
    r("throwTime", throwTime);
}

}  // namespace Nocthar
