#pragma once
// Lobs bottles at a monster in range, any of them with equal chance (or at a random
// point around the player when none is near), which leave a burning area where they
// come to rest. Silent.
#include <vector>

#include "game/abilities/values/UpgradeableAOE.hpp"
#include "game/abilities/values/UpgradeableDamageRate.hpp"
#include "game/abilities/values/UpgradeableDuration.hpp"
#include "game/abilities/weapons/ThrowableAbility.hpp"
#include "game/foundations/spatial/ISpatialHashGridClient.hpp"

namespace Nocthar {

class MolotovAbility : public ThrowableAbility {
public:
    MolotovAbility() { rarity = Rarity::Common; }

    UpgradeableDuration& Duration() { return duration; }
    UpgradeableAOE& FireRadius() { return fireRadius; }
    UpgradeableDamageRate& FireDamageRate() { return fireDamageRate; }

    void Reflect(engine::Reflector& r) override;

protected:
    void LaunchThrowable() override;
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;
    const char* RequiredThrowableKind() const override { return "MolotovThrowable"; }

    UpgradeableDuration duration;
    UpgradeableAOE fireRadius;
    UpgradeableDamageRate fireDamageRate;

private:
    std::vector<ISpatialHashGridClient*> found;  // kept: a throw allocates nothing
};

}  // namespace Nocthar
