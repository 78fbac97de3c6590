#pragma once
// A salvo of shots spaced by the fire rate each cooldown, with one attack sound per
// salvo. The salvo's whole length is charged to the cooldown clock when it starts,
// so the next one comes a full cooldown after this one's last shot.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Routine.hpp"
#include "game/abilities/values/UpgradeableDamageRate.hpp"
#include "game/abilities/values/UpgradeableProjectileCount.hpp"
#include "game/abilities/weapons/ProjectileAbility.hpp"

namespace Nocthar {

class GunAbility : public ProjectileAbility {
public:
    GunAbility() { rarity = Rarity::Common; }

    UpgradeableProjectileCount& ProjectileCount() { return projectileCount; }
    UpgradeableDamageRate& Firerate() { return firerate; }
    engine::AudioClip* AttackAudioClip() const { return attackAudioClip; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Attack() override;
    engine::Routine FireClip();
    void PlayAttackSound() const;
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;

    UpgradeableProjectileCount projectileCount;
    UpgradeableDamageRate firerate;
    engine::AudioClip* attackAudioClip = nullptr;
};

}  // namespace Nocthar
