#pragma once
// Throws boomerangs in volleys, each toward a monster in range (any of them with
// equal chance) or, with none near, in a random direction; they fly throwRadius out
// and come back to the player. One attack sound per volley.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/values/UpgradeableDamage.hpp"
#include "game/abilities/values/UpgradeableDamageRate.hpp"
#include "game/abilities/values/UpgradeableKnockback.hpp"
#include "game/abilities/values/UpgradeableProjectileCount.hpp"
#include "game/abilities/values/UpgradeableWeaponCooldown.hpp"
#include "game/foundations/spatial/ISpatialHashGridClient.hpp"

namespace Nocthar {

class BoomerangAbility : public Ability {
public:
    BoomerangAbility() {
        rarity = Rarity::Common;
        throwTime = 1;
    }

    UpgradeableDamageRate& ThrowRate() { return throwRate; }
    UpgradeableDamage& Damage() { return damage; }
    UpgradeableKnockback& KnockbackValue() { return knockback; }
    UpgradeableWeaponCooldown& Cooldown() { return cooldown; }
    UpgradeableProjectileCount& BoomerangCount() { return boomerangCount; }
    float ThrowRadius() const { return throwRadius; }
    float ThrowTime() const { return throwTime; }
    float TimeSinceLastAttack() const { return timeSinceLastAttack; }
    int32_t BoomerangIndex() const { return boomerangIndex; }
    engine::AudioClip* AttackAudioClip() const { return attackAudioClip; }

    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Use() override;
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;
    // The volley: the attack sound, the charge to the cooldown clock, then one throw
    // per 1 / throwRate seconds while the count (read again at every throw) allows.
    virtual engine::Routine Attack();
    virtual void ThrowBoomerang();

    engine::Template* boomerangPrefab = nullptr;
    engine::LayerMask monsterLayer;
    float throwRadius = 0;
    float throwTime = 0;
    UpgradeableDamageRate throwRate;
    UpgradeableDamage damage;
    UpgradeableKnockback knockback;
    UpgradeableWeaponCooldown cooldown;
    UpgradeableProjectileCount boomerangCount;
    engine::AudioClip* attackAudioClip = nullptr;
    float timeSinceLastAttack = 0;
    bool firstAttackDue = false;  // taken and not attacked yet
    int32_t boomerangIndex = -1;

private:
    std::vector<ISpatialHashGridClient*> found;  // kept: a throw allocates nothing
};

}  // namespace Nocthar
