#pragma once
// The run's keeper of abilities and upgradeable values: one instance of every ability
// the level offers, the pools of owned and not yet owned abilities from which the
// level-up offers are drawn, the HUD slots of the owned ones, the value registry that
// the global stat upgrades walk, and the seventeen in-use counters by which the stat
// upgrades decide whether they may be offered.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/abilities/values/IUpgradeableValue.hpp"
#include "game/foundations/containers/FastList.hpp"

namespace Nocthar {

class Ability;
class AbilityContainer;
class Character;
class EntityManager;
class LevelBlueprint;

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
        bool Contains(Ability* ability) const { return abilities.Contains(ability); }
        // Empties the pool and keeps its room.
        void Clear() {
            abilities.Clear();
            weight = 0;
        }
        void Reserve(size_t n) { abilities.Reserve(n); }
        auto begin() const { return abilities.begin(); }
        auto end() const { return abilities.end(); }

    private:
        FastList<Ability*> abilities;
        float weight = 0;
    };

    // Makes the run's abilities: the character's starting ones, picked at once and
    // shown in the HUD, then every other ability of the level, unowned. The abilities
    // are given abilityManager (the run passes this manager).
    void Init(LevelBlueprint* levelBlueprint, EntityManager* entityManager, Character* playerCharacter,
              AbilityManager* abilityManager);

    // One level-up offer: three abilities, or with a luck-dependent chance four, drawn
    // by rarity from the owned and the new abilities that meet their requirements. The
    // drawn abilities are out of both pools until ReturnAbilities.
    std::vector<Ability*> SelectAbilities();
    // The same draw into the caller's list (emptied first), which keeps its room.
    void SelectAbilities(std::vector<Ability*>& offer);
    // Gives an offer back and brings the HUD slots of its owned abilities up to date.
    void ReturnAbilities(const std::vector<Ability*>& abilities);
    // Whether an ability in either pool could be offered now.
    bool HasAvailableAbilities();
    // The ability's object is going: it leaves whichever pool holds it.
    void Forget(Ability* ability);

    // Remembers itself on the value and keeps it for the stat upgrades; a value of the
    // player's own is counted as in use at once.
    void RegisterUpgradeableValue(IUpgradeableValue* upgradeableValue, bool inUse);

    // One increment on every registered value of kind T (or a kind derived from it),
    // taken from a snapshot so that the walk does not depend on registrations during it.
    template <class T, class TValue>
    void UpgradeValue(TValue value) {
        // The snapshot goes into kept room (a walk inside a walk takes its own), so
        // that a pick in a fight allocates nothing.
        std::vector<IUpgradeableValue*> own;
        std::vector<IUpgradeableValue*>& snapshot = upgradeWalkBusy ? own : upgradeWalk;
        const bool outer = !upgradeWalkBusy;
        upgradeWalkBusy = true;
        snapshot.clear();
        for (IUpgradeableValue* v : registeredUpgradeableValues)
            if (dynamic_cast<T*>(v)) snapshot.push_back(v);
        for (IUpgradeableValue* v : snapshot) dynamic_cast<T*>(v)->Upgrade(value);
        if (outer) upgradeWalkBusy = false;
    }

    // Destroys the object of every owned ability not out on an offer: all weapons stop.
    // They leave the owned pool at once, so that a later offer (an ability chest that
    // a boss opens during its death sequence) never reaches them.
    void DestroyActiveAbilities();

    const WeightedAbilities& NewAbilities() const { return newAbilities; }
    const WeightedAbilities& OwnedAbilities() const { return ownedAbilities; }
    std::vector<AbilityContainer*> abilityContainer;
    engine::RectTransform* abilitiesParent = nullptr;
    engine::Template* abilityContainerPrefab = nullptr;

    void Reflect(engine::Reflector& r) override;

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
    // Moves the pool's abilities that meet their requirements into available, in order.
    static void ExtractAvailableAbilities(WeightedAbilities& pool, WeightedAbilities& available);
    static Ability* PullAbility(WeightedAbilities& pool);
    // Pulls until the pool yields one (a draw equal to the whole weight yields none).
    static Ability* PullUntilFound(WeightedAbilities& pool);
    static bool ResolveChance(float chance);
    float FourthChance() const;
    float OwnedChance() const;
    Ability* MakeAbility(const engine::Template& prefab, EntityManager* entityManager, Character* playerCharacter,
                         AbilityManager* givenManager);
    void ShowInSlot(Ability* ability);
    void MakeSpareSlots();
    engine::GameObject* MakeSlotObject() const;

    LevelBlueprint* levelBlueprint = nullptr;
    Character* playerCharacter = nullptr;
    WeightedAbilities newAbilities;
    WeightedAbilities ownedAbilities;
    // The available abilities of the offer being drawn, kept for their room.
    WeightedAbilities ownedAvail;
    WeightedAbilities newAvail;
    // Hidden HUD slots made at Init for the icons not shown yet, in the row's order,
    // and the next one to show.
    std::vector<engine::ObjectRef<engine::GameObject>> spareSlots;
    size_t nextSpareSlot = 0;
    FastList<IUpgradeableValue*> registeredUpgradeableValues;
    std::vector<IUpgradeableValue*> upgradeWalk;
    bool upgradeWalkBusy = false;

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
