/*
 * Runs a lobbed object from launch to removal. Init binds it to the manager and player, Setup arms
 * it for one use, and Throw starts a routine that moves it frame by frame through the bounces and
 * the roll. That routine ends in the virtual Explode, where a subclass can put its own effect
 * before calling DestroyThrowable. The launch speed is solved in advance from the same bounce
 * rules the routine simulates, so a change to one needs the same change in the other.
 */
#include "game/battle/throwables/Throwable.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/throwables/PhysicsConstants.hpp"
#include "game/foundations/helpers/ZPositioner.hpp"

using engine::Vector2;

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Throwable);

namespace {
// The two KEPT factors are applied once per rolling frame: after 14 frames about half the rolling
// speed is left (0.95^14 = 0.49).
constexpr float MIN_AIM = 1e-5f;
constexpr float ROLL_SPIN_KEPT = 0.99f;
constexpr float ROLL_SPEED_KEPT = 0.95f;
}  // namespace

void Throwable::OnCreate() {
    col = GetComponent<engine::Collider2D>();
    zPositioner = GetComponent<ZPositioner>();
    if (!zPositioner) zPositioner = GetGameObject()->AddComponent<ZPositioner>();
}

// Needs OnCreate to have run, since the depth positioner found or added there is bound to the
// player's transform here.
void Throwable::Init(EntityManager* manager, Character* player) {
    entityManager = manager;
    playerCharacter = player;
    if (zPositioner && playerCharacter) zPositioner->Init(playerCharacter->GetTransform());
}

// The time in the air is ignored: the flight follows from height, bounciness and distance. The
// index is stored because the despawn call hands it back to the manager.
void Throwable::Setup(int32_t index, Vector2 position, float dmg, float kb, float, engine::LayerMask layer) {
    GetTransform()->SetPosition({position.x, position.y, 0});
    damage = dmg;
    knockback = kb;
    throwableIndex = index;
    targetLayer = layer;
    if (col) col->SetEnabled(true);
    onHitDamageable.Renew();
    throwTime = ComputeThrowTime();
}

float Throwable::ComputeThrowTime() const {
    if (maxBounceCount <= 0) return 0;
    const float g = PhysicsConstants::g();
    const float arc = 2 * std::sqrt(2 * g * throwHeight) / g;
    float sum = 0, bk = 1;
    for (int32_t k = 1; k <= maxBounceCount; ++k) {
        bk *= bounciness;
        sum += bk * arc;
    }
    return sum;
}

// After bounce k an arc lasts b^k times the first one and is flown at (1 - k/n) of the launch
// speed, so the total distance is speed * (2 vy / g) * a. For 4 bounces at 0.5, a = 1 + 0.375 +
// 0.125 + 0.03125 + 0 = 1.53125; a throw of 5 units from height 1 then needs about 3.61 units per
// second.
float Throwable::InitialVelocityForThrowDistance(float throwDistance, float vy) const {
    float a = 1;
    const auto n = static_cast<float>(maxBounceCount);
    float bk = 1;
    for (int32_t k = 1; k <= maxBounceCount; ++k) {
        bk *= bounciness;
        a += (1 - static_cast<float>(k) / n) * bk;
    }
    return PhysicsConstants::g() * throwDistance / (2 * vy * a);
}

void Throwable::Throw(Vector2 toPosition) {
    const Vector2 d = toPosition - Position2D();
    rotationSpeed = d.x > 0 ? initialRotationSpeed : -initialRotationSpeed;
    const float length = d.Magnitude();
    // A target at the object's own position gives a zero direction instead of a division by zero.
    const Vector2 direction = length <= MIN_AIM ? Vector2{} : d / length;
    // A target beyond maxDistance shortens the throw along the same line: 8 units away with a
    // maximum of 5 throws 5.
    throwing = StartRoutine(ThrowRoutine(direction, std::min(maxDistance, length)));
}

engine::Routine Throwable::ThrowRoutine(Vector2 direction, float throwDistance) {
    const float g = PhysicsConstants::g();
    // Content keeps at least one bounce; the guard keeps the speeds finite regardless.
    const int32_t n = std::max<int32_t>(1, maxBounceCount);
    const auto N = static_cast<float>(n);
    engine::Transform* transform = GetTransform();
    float distance = 0;
    bounceCount = 0;
    const engine::Vector3 p0 = transform->Position();
    // The upward speed whose arc peaks at throwHeight: about 4.43 for height 1.
    float vy = std::sqrt(2 * g * throwHeight);
    const float V = InitialVelocityForThrowDistance(throwDistance, vy);
    float linearSpeed = V;
    float y = 0;
    // The lambdas capture by reference, so ground() follows the current distance. The captured
    // locals live in the coroutine frame and survive each co_await.
    const auto ground = [&] { return Vector2{p0.x, p0.y} + direction * distance; };
    const auto placeShadow = [&](Vector2 at) {
        if (!shadowSpriteRenderer) return;
        engine::Transform* s = shadowSpriteRenderer->GetTransform();
        s->SetPosition({at.x, at.y, s->Position().z});
        s->SetRotation(0);
    };
    const auto spin = [&](float dt) {
        if (throwableSpriteRenderer) throwableSpriteRenderer->GetTransform()->Rotate(-dt * 100.0f * rotationSpeed);
    };

    // A throw of zero length skips the flight and goes straight to the delay.
    while (distance < throwDistance && linearSpeed > 0) {
        const float dt = engine::Time::DeltaTime();
        vy -= g * dt;
        y += vy * dt;
        if (y < 0) {
            y = 0;
            ++bounceCount;
            vy = -vy * bounciness;
            rotationSpeed *= bounciness;
            // The speed falls in equal steps, not by bounciness: with 4 bounces it is 3/4, 2/4,
            // 1/4 and then 0 of V.
            linearSpeed = V * static_cast<float>(n - bounceCount) / N;
        }
        const Vector2 at = ground();
        transform->SetPosition({at.x, at.y + y, p0.z});
        // The depth follows the ground point, not the drawn height.
        if (zPositioner) zPositioner->ManuallySetZByY(at.y);
        // Leaves only after the position is set, so the last contact is placed on the ground.
        if (bounceCount >= n) break;
        spin(dt);
        placeShadow(at);
        distance += linearSpeed * dt;
        co_await engine::NextFrame();
    }

    float t = 0;
    if (zPositioner) zPositioner->AutomaticallySetZ();
    // V / N is also the speed of the last arc, so the roll takes over without a jump.
    float rollingSpeed = V / N;
    while (t < delayTime) {
        const float dt = engine::Time::DeltaTime();
        const Vector2 at = ground();
        transform->SetPosition({at.x, at.y, p0.z});
        placeShadow(at);
        t += dt;
        distance += rollingSpeed * dt;
        spin(dt);
        rotationSpeed *= ROLL_SPIN_KEPT;
        rollingSpeed *= ROLL_SPEED_KEPT;
        co_await engine::NextFrame();
    }
    Explode();
}

void Throwable::Explode() { DestroyThrowable(); }

void Throwable::DestroyThrowable() { StartRoutine(DestroyThrowableAnimation()); }

engine::Routine Throwable::DestroyThrowableAnimation() {
    ShowSprite(false);
    co_await engine::WaitForSeconds(0);
    // Switched on again before the object is given back, because Setup does not do it for the next
    // use.
    ShowSprite(true);
    // Returning switches the object off and ends this routine: nothing may follow.
    if (entityManager)
        entityManager->DespawnThrowable(throwableIndex, this);
    else
        GetGameObject()->SetActive(false);
}

Vector2 Throwable::Position2D() const { return GetTransform()->Position().XY(); }

void Throwable::ShowSprite(bool shown) {
    if (throwableSpriteRenderer) throwableSpriteRenderer->SetEnabled(shown);
}

void Throwable::ShowShadow(bool shown) {
    if (shadowSpriteRenderer) shadowSpriteRenderer->SetEnabled(shown);
}

void Throwable::Reflect(engine::Reflector& r) {
    r("throwableSpriteRenderer", throwableSpriteRenderer);
    r("shadowSpriteRenderer", shadowSpriteRenderer);
    r("maxDistance", maxDistance);
    r("maxBounceCount", maxBounceCount);
    r("throwHeight", throwHeight);
    r("bounciness", bounciness);
    r("delayTime", delayTime);
    r("initialRotationSpeed", initialRotationSpeed);
    if (!r.Reading()) return;
    // The bouncing speed divides by the bounce count and the launch speed by the
    // height's vertical speed: neither may be 0 at run time.
    if (maxBounceCount <= 0)
        r.Fail("maxBounceCount", "must be at least 1, got " + std::to_string(maxBounceCount));
    if (!(throwHeight > 0)) r.Fail("throwHeight", "must be above 0, got " + std::to_string(throwHeight));
}

}  // namespace Nocthar
