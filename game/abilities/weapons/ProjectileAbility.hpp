#pragma once
// The base of the weapons that fire pooled projectiles on their own timer: one shot
// from the player's centre along the look direction every cooldown. The kinds change
// what an attack is (a salvo, a string of stars) and where a shot leaves from.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/values/UpgradeableDamage.hpp"
#include "game/abilities/values/UpgradeableKnockback.hpp"
#include "game/abilities/values/UpgradeableProjectileSpeed.hpp"
#include "game/abilities/values/UpgradeableWeaponCooldown.hpp"

namespace Nocthar {

class Projectile;

class ProjectileAbility : public Ability {
public:
    ProjectileAbility() { rarity = Rarity::Common; }

    UpgradeableDamage& Damage() { return damage; }
    UpgradeableProjectileSpeed& Speed() { return speed; }
    UpgradeableKnockback& KnockbackValue() { return knockback; }
    UpgradeableWeaponCooldown& Cooldown() { return cooldown; }
    float TimeSinceLastAttack() const { return timeSinceLastAttack; }
    int32_t ProjectileIndex() const { return projectileIndex; }
    engine::Template* ProjectilePrefab() const { return projectilePrefab; }

    // The cooldown loop: at most one attack a frame, the clock wrapped by its period.
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Use() override;
    virtual void Attack();
    virtual void LaunchProjectile();
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;

    // The player's centre (x, y) this frame.
    engine::Vector2 PlayerCentre() const;
    // A shot from this weapon's pool, armed with its values, its hits told to the
    // character; null when the pool has none to give.
    Projectile* SpawnShot(engine::Vector2 position);
    void ForwardHit(float dealt);

    engine::Template* projectilePrefab = nullptr;
    engine::LayerMask monsterLayer;
    UpgradeableDamage damage;
    UpgradeableProjectileSpeed speed;
    UpgradeableKnockback knockback;
    UpgradeableWeaponCooldown cooldown;
    float timeSinceLastAttack = 0;
    bool firstAttackDue = false;  // taken and not attacked yet
    int32_t projectileIndex = -1;
};

}  // namespace Nocthar
