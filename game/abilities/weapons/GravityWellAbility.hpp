#pragma once
// Lobs gravity wells around the player that pull monsters in. The well's pull, reach
// and lifetime are its own settings: the weapon's duration and area take its level
// steps and the global upgrades, and count as values in use, but the throw does not
// hand them to the well.
#include "game/abilities/values/UpgradeableAOE.hpp"
#include "game/abilities/values/UpgradeableDuration.hpp"
#include "game/abilities/weapons/ThrowableAbility.hpp"

namespace Nocthar {

class GravityWellAbility : public ThrowableAbility {
public:
    GravityWellAbility() { rarity = Rarity::Common; }

    UpgradeableDuration& Duration() { return duration; }
    UpgradeableAOE& WellRadius() { return wellRadius; }

    void Reflect(engine::Reflector& r) override;

protected:
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;

    UpgradeableDuration duration;
    UpgradeableAOE wellRadius;
};

}  // namespace Nocthar
