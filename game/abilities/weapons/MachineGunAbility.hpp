#pragma once
// A gun that circles the player on the game clock and fires its salvos outward from
// its muzzle; during each cooldown it also makes one full turn backward about itself.
#include "engine/core/Math.hpp"
#include "game/abilities/values/UpgradeableRotationSpeed.hpp"
#include "game/abilities/weapons/GunAbility.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Nocthar {

class MachineGunAbility : public GunAbility {
public:
    MachineGunAbility() { rarity = Rarity::Common; }

    UpgradeableRotationSpeed& RotationSpeed() { return rotationSpeed; }
    engine::Vector3 GunDirection() const { return gunDirection; }
    engine::GameObject* MachineGun() const { return machineGun; }
    engine::Transform* LaunchTransform() const { return launchTransform; }
    float GunRadius() const { return gunRadius; }
    // The backward turn for a cooldown clock at this share of the cooldown.
    static float Spin(float ratio) { return ratio > 0 && ratio < 1 ? 360 * ratio : 0; }

    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Use() override;
    void LaunchProjectile() override;
    // The gun on its orbit for this frame's game clock, turned by the cooldown's spin.
    void PlaceGun();
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;

    engine::GameObject* machineGun = nullptr;
    engine::Transform* launchTransform = nullptr;
    UpgradeableRotationSpeed rotationSpeed;
    float gunRadius = 0;
    engine::Vector3 gunDirection{1, 0, 0};
};

}  // namespace Nocthar
