#pragma once
// A launcher that hovers beside the player, bobbing, and for every shot of its salvo
// turns toward the closest monster in reach, follows it for a moment and fires an
// explosive rocket at it (with no monster in reach, somewhere at random). Its angle
// carries over, so each turn starts where the last shot left it.
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "game/abilities/values/UpgradeableAOE.hpp"
#include "game/abilities/weapons/GunAbility.hpp"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Nocthar {

class BazookaGunAbility : public GunAbility {
public:
    static constexpr float DEFAULT_TARGET_RADIUS = 5;
    static constexpr float EASE_OVERSHOOT = 1.70158f;
    // Each of the two phases of a launch, as a share of the salvo's spacing.
    static constexpr float PHASE_SHARE = 0.45f;

    BazookaGunAbility() { rarity = Rarity::Common; }

    // Counter-clockwise degrees from +x in [-180, 180]; 0 for a zero vector.
    static float DirectionAngle(engine::Vector2 d);

    UpgradeableAOE& ExplosionAOE() { return explosionAOE; }
    engine::GameObject* BazookaGun() const { return bazookaGun; }
    engine::Transform* LaunchTransform() const { return launchTransform; }
    engine::Vector2 CurrHoverOffset() const { return currHoverOffset; }
    float TargetRadius() const { return targetRadius; }
    float Theta() const { return theta; }

    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Use() override;
    void LaunchProjectile() override;
    engine::Routine LaunchProjecileAnimation();
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;
    void PlaceLauncher();
    engine::Vector2 LauncherPosition() const;
    void TurnLauncher(float degrees);

    engine::GameObject* bazookaGun = nullptr;
    engine::Transform* launchTransform = nullptr;
    engine::ParticleSystem* launchParticles = nullptr;
    UpgradeableAOE explosionAOE;
    engine::Vector2 hoverOffset;
    float targetRadius = DEFAULT_TARGET_RADIUS;
    engine::Vector2 currHoverOffset;
    engine::Vector3 gunDirection{1, 0, 0};
    float theta = 0;
};

}  // namespace Nocthar
