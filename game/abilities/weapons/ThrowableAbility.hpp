#pragma once
// A weapon that lobs pooled throwables in volleys to random points around the player:
// a cooldown loop whose attack starts a volley routine of throwableCount throws at
// throwRate throws a second. Its kinds arm what they throw (a grenade's fragments, a
// molotov's fire) or aim it (the molotov at a monster in range).
#include <cstdint>
#include <vector>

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

namespace Nocthar {

class Throwable;

class ThrowableAbility : public Ability {
public:
    ThrowableAbility() { rarity = Rarity::Common; }

    UpgradeableDamageRate& ThrowRate() { return throwRate; }
    UpgradeableDamage& Damage() { return damage; }
    UpgradeableKnockback& KnockbackValue() { return knockback; }
    UpgradeableWeaponCooldown& Cooldown() { return cooldown; }
    UpgradeableProjectileCount& ThrowableCount() { return throwableCount; }
    float ThrowRadius() const { return throwRadius; }
    float TimeSinceLastAttack() const { return timeSinceLastAttack; }
    int32_t ThrowableIndex() const { return throwableIndex; }
    engine::Template* ThrowablePrefab() const { return throwablePrefab; }

    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Use() override;
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;
    // The volley: charged to the cooldown clock at its start, then one throw per
    // 1 / throwRate seconds while the count (read again at every throw) allows.
    virtual engine::Routine Attack();
    // One throw to a random point around the player.
    virtual void LaunchThrowable();

    // A throwable from the pool at the player's centre, armed with this weapon's hit.
    Throwable* SpawnThrowable();
    // The player's position plus a uniform point of the disc of throwRadius.
    engine::Vector2 RandomPointAround() const;
    // Every hit of the throw counts as the player's damage dealt.
    void ForwardHits(Throwable* throwable) const;
    engine::Vector2 PlayerPosition() const;
    engine::Vector2 PlayerCentre() const;
    // The kind of throwable the template's root must carry; none for the plain weapon.
    virtual const char* RequiredThrowableKind() const { return nullptr; }

    engine::Template* throwablePrefab = nullptr;
    engine::LayerMask monsterLayer;
    float throwRadius = 0;
    UpgradeableDamageRate throwRate;
    UpgradeableDamage damage;
    UpgradeableKnockback knockback;
    UpgradeableWeaponCooldown cooldown;
    UpgradeableProjectileCount throwableCount;
    float timeSinceLastAttack = 0;
    bool firstAttackDue = false;  // taken and not attacked yet
    int32_t throwableIndex = -1;
};

}  // namespace Nocthar
