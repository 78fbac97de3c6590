#pragma once
// Lobs grenades that burst into fragments where they come to rest; one attack sound
// per grenade thrown.
#include "engine/audio/AudioClip.hpp"
#include "game/abilities/weapons/ThrowableAbility.hpp"

namespace Nocthar {

class GrenadeThrowableAbility : public ThrowableAbility {
public:
    GrenadeThrowableAbility() { rarity = Rarity::Common; }

    UpgradeableProjectileCount& FragmentCount() { return fragmentCount; }
    engine::AudioClip* AttackAudioClip() const { return attackAudioClip; }

    void Reflect(engine::Reflector& r) override;

protected:
    void LaunchThrowable() override;
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;
    const char* RequiredThrowableKind() const override { return "GrenadeThrowable"; }

    UpgradeableProjectileCount fragmentCount;
    engine::AudioClip* attackAudioClip = nullptr;
};

}  // namespace Nocthar
