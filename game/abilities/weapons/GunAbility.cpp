/*
 * Turns one attack into a timed salvo: Attack plays a single sound and starts FireClip, which
 * calls LaunchProjectile once per shot with a wait after each. Both the salvo and the attack
 * timing use the inherited clock timeSinceLastAttack.
 */
#include "game/abilities/weapons/GunAbility.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "game/abilities/ContentRules.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GunAbility);

void GunAbility::Attack() {
    PlayAttackSound();
    StartRoutine(FireClip());
}

engine::Routine GunAbility::FireClip() {
    const int32_t n = projectileCount.Value();
    // Five shots at a rate of 10 take 0.5 s off the clock, which may push it below zero. The
    // charge uses the count and rate at the start, so a later rate change does not alter it.
    timeSinceLastAttack -= static_cast<float>(n) / firerate.Value();
    for (int32_t i = 0; i < n; ++i) {
        LaunchProjectile();
        // The rate is read again at every gap: an upgrade mid-salvo tightens the rest.
        co_await engine::WaitForSeconds(1 / firerate.Value());
    }
}

void GunAbility::PlayAttackSound() const {
    if (!attackAudioClip) return;
    engine::Camera* camera = engine::Camera::Main();
    const engine::Vector3 at = camera ? camera->GetTransform()->Position() : engine::Vector3{0, 0, 0};
    engine::AudioSystem::PlayClipAtPoint(attackAudioClip, at, 0.3f);
}

void GunAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&projectileCount);
    values.push_back(&firerate);
    ProjectileAbility::CollectUpgradeableValues(values);
}

void GunAbility::Reflect(engine::Reflector& r) {
    ProjectileAbility::Reflect(r);
    r("projectileCount", projectileCount);
    r("firerate", firerate);
    r("attackAudioClip", attackAudioClip);
    // FireClip divides by this rate, for the charge and for every gap.
    if (r.Reading()) ContentRules::RequirePositivePeriod(r, "firerate", firerate);
}

}  // namespace Nocthar
