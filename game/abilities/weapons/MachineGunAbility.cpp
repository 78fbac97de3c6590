/*
 * Moves a gun around the player and fires along its current outward direction. PlaceGun derives
 * orbit and spin from the game clock and the cooldown clock, and stores gunDirection, which
 * LaunchProjectile reads for each shot. Use and OnUpdate both place the gun after their base call.
 */
#include "game/abilities/weapons/MachineGunAbility.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/projectiles/Projectile.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(MachineGunAbility);

void MachineGunAbility::Use() {
    GunAbility::Use();
    // On its orbit before the first salvo leaves, wherever the template put it.
    PlaceGun();
}

void MachineGunAbility::OnUpdate() {
    GunAbility::OnUpdate();
    PlaceGun();
}

void MachineGunAbility::PlaceGun() {
    const float period = cooldown.Value();
    // A clock of 1 in a period of 4 gives a spin of 90 degrees. While a salvo's charge holds the
    // clock below zero, the ratio is negative and Spin returns 0.
    const float spin = period > 0 ? Spin(timeSinceLastAttack / period) : 0;
    const float a = engine::Time::GameTime() * rotationSpeed.Value();
    gunDirection = {std::cos(a), std::sin(a), 0};
    // The direction is set before this exit, so shots still turn with the clock when there is no
    // gun object.
    if (!machineGun) return;
    engine::Transform* gun = machineGun->GetTransform();
    const float depth = playerCharacter && playerCharacter->CenterTransform()
                            ? playerCharacter->CenterTransform()->Position().z
                            : gun->Position().z;
    const engine::Vector2 centre = PlayerCentre();
    gun->SetPosition({centre.x + gunDirection.x * gunRadius, centre.y + gunDirection.y * gunRadius, depth});
    // The factor turns radians into degrees to match the spin: an orbit angle of 90 degrees with a
    // spin of 90 gives a rotation of 0.
    gun->SetRotation(a * 57.29578f - spin);
}

void MachineGunAbility::LaunchProjectile() {
    engine::Vector2 from = PlayerCentre();
    if (launchTransform) {
        const engine::Vector3 muzzle = launchTransform->Position();
        from = {muzzle.x, muzzle.y};
    }
    Projectile* shot = SpawnShot(from);
    if (!shot) return;
    shot->Launch({gunDirection.x, gunDirection.y});
}

void MachineGunAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&rotationSpeed);
    GunAbility::CollectUpgradeableValues(values);
}

void MachineGunAbility::Reflect(engine::Reflector& r) {
    GunAbility::Reflect(r);
    r("machineGun", machineGun);
    r("launchTransform", launchTransform);
    r("rotationSpeed", rotationSpeed);
    r("gunRadius", gunRadius);
}

}  // namespace Nocthar
