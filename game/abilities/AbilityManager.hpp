#pragma once
// The run's keeper of abilities and upgradeable values: the value registry that the
// global stat upgrades walk, the seventeen in-use counters by which the stat upgrades
// decide whether they may be offered, and the pool of owned abilities.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/abilities/values/IUpgradeableValue.hpp"
#include "game/foundations/containers/FastList.hpp"

namespace Nocthar {

class Ability;
class AbilityContainer;

class AbilityManager : public engine::Component {
public:
    // One pool of abilities with the sum of their rarity numbers.
    class WeightedAbilities {
    public:
        float Weight() const { return weight; }
        void SetWeight(float w) { weight = w; }
        int32_t Count() const { return abilities.Count(); }
        void Add(Ability* ability);
        void Remove(Ability* ability);
        auto begin() const { return abilities.begin(); }
        auto end() const { return abilities.end(); }

    private:
        FastList<Ability*> abilities;
        float weight = 0;
    };

    // Remembers itself on the value and keeps it for the stat upgrades; a value of the
    // player's own is counted as in use at once.
    void RegisterUpgradeableValue(IUpgradeableValue* upgradeableValue, bool inUse);

    // One increment on every registered value of kind T (or a kind derived from it),
    // taken from a snapshot so that the walk does not depend on registrations during it.
    template <class T, class TValue>
    void UpgradeValue(TValue value) {
        std::vector<T*> snapshot;
        for (IUpgradeableValue* v : registeredUpgradeableValues)
            if (auto* kind = dynamic_cast<T*>(v)) snapshot.push_back(kind);
        for (T* kind : snapshot) kind->Upgrade(value);
    }

    // Destroys the object of every owned ability not out on an offer: all weapons stop.
    void DestroyActiveAbilities();

    // The HUD ability slots in the order they were made; the result screen walks them.
    std::vector<AbilityContainer*> abilityContainer;

    const FastList<IUpgradeableValue*>& RegisteredUpgradeableValues() const { return registeredUpgradeableValues; }

    int32_t DamageUpgradeablesCount() const { return damageUpgradeablesCount; }
    void SetDamageUpgradeablesCount(int32_t n) { damageUpgradeablesCount = n; }
    int32_t KnockbackUpgradeablesCount() const { return knockbackUpgradeablesCount; }
    void SetKnockbackUpgradeablesCount(int32_t n) { knockbackUpgradeablesCount = n; }
    int32_t WeaponCooldownUpgradeablesCount() const { return weaponCooldownUpgradeablesCount; }
    void SetWeaponCooldownUpgradeablesCount(int32_t n) { weaponCooldownUpgradeablesCount = n; }
    int32_t RecoveryCooldownUpgradeablesCount() const { return recoveryCooldownUpgradeablesCount; }
    void SetRecoveryCooldownUpgradeablesCount(int32_t n) { recoveryCooldownUpgradeablesCount = n; }
    int32_t AOEUpgradeablesCount() const { return aoeUpgradeablesCount; }
    void SetAOEUpgradeablesCount(int32_t n) { aoeUpgradeablesCount = n; }
    int32_t ProjectileSpeedUpgradeablesCount() const { return projectileSpeedUpgradeablesCount; }
    void SetProjectileSpeedUpgradeablesCount(int32_t n) { projectileSpeedUpgradeablesCount = n; }
    int32_t ProjectileCountUpgradeablesCount() const { return projectileCountUpgradeablesCount; }
    void SetProjectileCountUpgradeablesCount(int32_t n) { projectileCountUpgradeablesCount = n; }
    int32_t RecoveryUpgradeablesCount() const { return recoveryUpgradeablesCount; }
    void SetRecoveryUpgradeablesCount(int32_t n) { recoveryUpgradeablesCount = n; }
    int32_t RecoveryChanceUpgradeablesCount() const { return recoveryChanceUpgradeablesCount; }
    void SetRecoveryChanceUpgradeablesCount(int32_t n) { recoveryChanceUpgradeablesCount = n; }
    int32_t BleedDamageUpgradeablesCount() const { return bleedDamageUpgradeablesCount; }
    void SetBleedDamageUpgradeablesCount(int32_t n) { bleedDamageUpgradeablesCount = n; }
    int32_t BleedRateUpgradeablesCount() const { return bleedRateUpgradeablesCount; }
    void SetBleedRateUpgradeablesCount(int32_t n) { bleedRateUpgradeablesCount = n; }
    int32_t BleedDurationUpgradeablesCount() const { return bleedDurationUpgradeablesCount; }
    void SetBleedDurationUpgradeablesCount(int32_t n) { bleedDurationUpgradeablesCount = n; }
    int32_t MovementSpeedUpgradeablesCount() const { return movementSpeedUpgradeablesCount; }
    void SetMovementSpeedUpgradeablesCount(int32_t n) { movementSpeedUpgradeablesCount = n; }
    int32_t ArmorUpgradeablesCount() const { return armorUpgradeablesCount; }
    void SetArmorUpgradeablesCount(int32_t n) { armorUpgradeablesCount = n; }
    int32_t FireRateUpgradeablesCount() const { return fireRateUpgradeablesCount; }
    void SetFireRateUpgradeablesCount(int32_t n) { fireRateUpgradeablesCount = n; }
    int32_t DurationUpgradeablesCount() const { return durationUpgradeablesCount; }
    void SetDurationUpgradeablesCount(int32_t n) { durationUpgradeablesCount = n; }
    int32_t RotationSpeedUpgradeablesCount() const { return rotationSpeedUpgradeablesCount; }
    void SetRotationSpeedUpgradeablesCount(int32_t n) { rotationSpeedUpgradeablesCount = n; }

private:
    WeightedAbilities ownedAbilities;
    FastList<IUpgradeableValue*> registeredUpgradeableValues;

    int32_t damageUpgradeablesCount = 0;
    int32_t knockbackUpgradeablesCount = 0;
    int32_t weaponCooldownUpgradeablesCount = 0;
    int32_t recoveryCooldownUpgradeablesCount = 0;
    int32_t aoeUpgradeablesCount = 0;
    int32_t projectileSpeedUpgradeablesCount = 0;
    int32_t projectileCountUpgradeablesCount = 0;
    int32_t recoveryUpgradeablesCount = 0;
    int32_t recoveryChanceUpgradeablesCount = 0;
    int32_t bleedDamageUpgradeablesCount = 0;
    int32_t bleedRateUpgradeablesCount = 0;
    int32_t bleedDurationUpgradeablesCount = 0;
    int32_t movementSpeedUpgradeablesCount = 0;
    int32_t armorUpgradeablesCount = 0;
    int32_t fireRateUpgradeablesCount = 0;
    int32_t durationUpgradeablesCount = 0;
    int32_t rotationSpeedUpgradeablesCount = 0;
};

}  // namespace Nocthar
