/*
 * Aims and fires one explosive rocket per launch through a routine spread over several frames.
 * Each launch picks its target once, eases the launcher from the stored angle toward it, tracks it
 * for a second phase of equal length, then spawns the shot, gives it its explosion values and
 * launches it. The launcher's position is written separately, on every update, so aims are taken
 * from where it hovers at that moment. The angle theta outlives the routine and starts the next
 * turn.
 */
#include "game/abilities/weapons/BazookaGunAbility.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/battle/projectiles/ExplosiveProjectile.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(BazookaGunAbility);

namespace {
// Shorter aims than this count as none.
constexpr float MIN_AIM = 1e-5f;

// Whether the template's root carries an explosive projectile: plain shots would ignore
// the weapon's explosion area.
bool FiresRockets(const engine::Template& shot) {
    const auto& root = shot.Root();
    const auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return false;
    for (const auto& component : *components) {
        if (!component.is_object()) continue;
        const auto type = component.find("type");
        if (type == component.end() || !type->is_string()) continue;
        // A trial instance is made and dropped just to ask its type, so classes derived from
        // ExplosiveProjectile pass too; only the root's own components are looked at.
        const std::unique_ptr<engine::Component> made = engine::ComponentRegistry::Create(type->get<std::string>());
        if (dynamic_cast<ExplosiveProjectile*>(made.get())) return true;
    }
    return false;
}

engine::Vector2 Aim(engine::Vector2 from, engine::Vector2 to) {
    const engine::Vector2 d = to - from;
    const float length = d.Magnitude();
    return length > MIN_AIM ? engine::Vector2{d.x / length, d.y / length} : engine::Vector2{0, 0};
}
}  // namespace

float BazookaGunAbility::DirectionAngle(engine::Vector2 d) {
    const float length = d.Magnitude();
    if (!(length > 0)) return 0;
    // acos covers only 0 to 180, so the sign of y picks the half: (0, -2) gives acos(0) = 90 and
    // returns -90. The clamp keeps a quotient rounded past 1 from turning into NaN.
    const float degrees = std::acos(std::clamp(d.x / length, -1.0f, 1.0f)) * 57.29578f;
    return d.y < 0 ? -degrees : degrees;
}

void BazookaGunAbility::Use() {
    GunAbility::Use();
    // Beside the player before the first rocket leaves, wherever the template put it.
    PlaceLauncher();
}

void BazookaGunAbility::OnUpdate() {
    GunAbility::OnUpdate();
    PlaceLauncher();
}

void BazookaGunAbility::PlaceLauncher() {
    // A vertical bob of 0.1 either way, one cycle in about 1.26 seconds (2 pi / 5); it is kept up
    // to date even with no launcher object.
    currHoverOffset = hoverOffset + engine::Vector2{0, 1} * (std::sin(5 * engine::Time::GameTime()) * 0.1f);
    if (!bazookaGun) return;
    const engine::Vector2 centre = PlayerCentre();
    bazookaGun->GetTransform()->SetPosition({centre.x + currHoverOffset.x, centre.y + currHoverOffset.y, 0});
}

engine::Vector2 BazookaGunAbility::LauncherPosition() const {
    if (!bazookaGun) return PlayerCentre();
    const engine::Vector3 p = bazookaGun->GetTransform()->Position();
    return {p.x, p.y};
}

void BazookaGunAbility::TurnLauncher(float degrees) {
    if (bazookaGun) bazookaGun->GetTransform()->SetRotation(degrees);
}

void BazookaGunAbility::LaunchProjectile() { StartRoutine(LaunchProjecileAnimation()); }

engine::Routine BazookaGunAbility::LaunchProjecileAnimation() {
    SpatialHashGrid* grid = entityManager ? entityManager->Grid() : nullptr;
    ISpatialHashGridClient* closest = grid ? grid->FindClosestInRadius(LauncherPosition(), targetRadius) : nullptr;
    const bool hasTarget = closest != nullptr;
    // Pooled: once the monster went back to its pool it is someone else's, and the
    // launcher keeps the last aim it had at it.
    engine::ObjectRef<Monster> target(dynamic_cast<Monster*>(closest));
    // The raw pointer is used only before the first wait; later frames go through the checked
    // reference.
    engine::Vector2 direction = hasTarget ? Aim(LauncherPosition(), closest->Position()) : engine::Random::UnitDirection();
    float targetAngle = DirectionAngle(direction);
    const auto follow = [&] {
        if (Monster* m = target.Get()) {
            direction = Aim(LauncherPosition(), m->Position());
            targetAngle = DirectionAngle(direction);
        }
    };

    const float initial = theta;
    // Both phases together take 0.9 of the shot spacing: at a fire rate of 2 each lasts 0.225
    // seconds, 0.45 of the 0.5 between shots, which leaves a little room for theta to settle
    // before the next launch reads it.
    const float tMax = (1 / firerate.Value()) * PHASE_SHARE;
    float t = 0;
    // The ease runs on elapsed seconds, not on the phase's share, and angles are plain
    // numbers: from 170 to -170 the launcher sweeps the long way round.
    while (t < tMax) {
        if (hasTarget) follow();
        // Blends from the fixed start, not from last frame's theta: from 10 toward 90 an ease of
        // 0.5 gives 50. The clamp cuts off the ease's overshoot, so the launcher does not swing
        // past its target.
        theta = initial + (targetAngle - initial) * std::clamp(EasingUtils::EaseOutBack(t, EASE_OVERSHOOT), 0.0f, 1.0f);
        TurnLauncher(theta);
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    if (hasTarget) {
        t = 0;
        while (t < tMax) {
            follow();
            TurnLauncher(targetAngle);
            t += engine::Time::DeltaTime();
            co_await engine::NextFrame();
        }
    } else {
        // A random aim does not move, so waiting is enough; the launcher takes up its exact angle
        // afterwards.
        co_await engine::WaitForSeconds(tMax);
    }

    theta = targetAngle;
    TurnLauncher(theta);
    engine::Vector2 from = LauncherPosition();
    if (launchTransform) {
        const engine::Vector3 muzzle = launchTransform->Position();
        from = {muzzle.x, muzzle.y};
    }
    Projectile* shot = SpawnShot(from);
    if (!shot) co_return;
    // Explosion values are read now, so upgrades gained during the turn count for this rocket.
    if (auto* rocket = dynamic_cast<ExplosiveProjectile*>(shot))
        rocket->SetupExplosion(damage.Value(), explosionAOE.Value(), knockback.Value());
    shot->Launch(direction);
    if (launchParticles) launchParticles->Play();
}

void BazookaGunAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&explosionAOE);
    GunAbility::CollectUpgradeableValues(values);
}

void BazookaGunAbility::Reflect(engine::Reflector& r) {
    GunAbility::Reflect(r);
    r("bazookaGun", bazookaGun);
    r("launchTransform", launchTransform);
    r("launchParticles", launchParticles);
    r("explosionAOE", explosionAOE);
    r("hoverOffset", hoverOffset);
    r("targetRadius", targetRadius);
    // Checked only on reading; a template left unset passes this test.
    if (r.Reading() && projectilePrefab && !FiresRockets(*projectilePrefab))
        r.Fail("projectilePrefab", "must be a template of an explosive projectile");
}

}  // namespace Nocthar
