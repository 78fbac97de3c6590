#pragma once
// Heals the player once every period while owned; the period runs on game time.
#include "game/abilities/Ability.hpp"
#include "game/abilities/values/UpgradeableRecovery.hpp"
#include "game/abilities/values/UpgradeableRecoveryCooldown.hpp"

namespace Nocthar {

class RecoveryAbility : public Ability {
public:
    RecoveryAbility() { rarity = Rarity::Common; }

    UpgradeableRecovery& Recovery() { return recovery; }
    UpgradeableRecoveryCooldown& Cooldown() { return cooldown; }
    float TimeSinceLastHealed() const { return timeSinceLastHealed; }

    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Use() override;
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;

    UpgradeableRecovery recovery;
    UpgradeableRecoveryCooldown cooldown;
    float timeSinceLastHealed = 0;
};

}  // namespace Nocthar
