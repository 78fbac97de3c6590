#pragma once
// Heals the player with a chance on every hit the player deals.
#include "engine/core/ObjectRef.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/values/UpgradeableRecovery.hpp"
#include "game/abilities/values/UpgradeableRecoveryChance.hpp"
#include "game/battle/Character.hpp"

namespace Nocthar {


class LifestealAbility : public Ability {
public:
    // Every hit gets the same chance, whatever its damage.
    void PlayerDealtDamage(float damage);

    UpgradeableRecovery& Recovery() { return recovery; }
    UpgradeableRecoveryChance& RecoveryChance() { return recoveryChance; }

    void Reflect(engine::Reflector& r) override;
    void OnDestroy() override;

protected:
    void Use() override;
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;

    UpgradeableRecovery recovery;
    UpgradeableRecoveryChance recoveryChance;
    float timeSinceLastHealed = 0;

private:
    engine::ObjectRef<Character> listenedTo;
};

}  // namespace Nocthar
