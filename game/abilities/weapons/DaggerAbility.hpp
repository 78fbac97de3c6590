#pragma once
// A stab whose every hit also makes the monster bleed for a while, tick by tick.
#include "engine/core/ObjectRef.hpp"
#include "game/abilities/values/UpgradeableBleedDamage.hpp"
#include "game/abilities/values/UpgradeableBleedDuration.hpp"
#include "game/abilities/values/UpgradeableBleedRate.hpp"
#include "game/abilities/weapons/StabAbility.hpp"

namespace Nocthar {

class DaggerAbility : public StabAbility {
public:
    UpgradeableBleedDamage& BleedDamage() { return bleedDamage; }
    UpgradeableBleedRate& BleedRate() { return bleedRate; }
    UpgradeableBleedDuration& BleedDuration() { return bleedDuration; }

    // The bleed's ticks on one monster; stops at its death or when the dagger goes.
    engine::Routine BleedMonster(engine::ObjectRef<Monster> monster);
    void StopMonsterBleed(const engine::RoutineHandle& routine) { StopRoutine(routine); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Attack() override;
    void DamageMonster(Monster* monster, float hitDamage, engine::Vector2 hitKnockback) override;
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;

    UpgradeableBleedDamage bleedDamage;
    UpgradeableBleedRate bleedRate;
    UpgradeableBleedDuration bleedDuration;
};

}  // namespace Nocthar
