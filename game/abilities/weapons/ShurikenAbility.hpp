#pragma once
// A string of stars thrown one after another along the look direction as it is at
// each throw. The count is read again before every star, so a level-up picked during
// a string adds its stars to that string. Stars make no attack sound.
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "game/abilities/values/UpgradeableProjectileCount.hpp"
#include "game/abilities/weapons/ProjectileAbility.hpp"

namespace Nocthar {

class ShurikenAbility : public ProjectileAbility {
public:
    ShurikenAbility() { rarity = Rarity::Common; }

    UpgradeableProjectileCount& ProjectileCount() { return projectileCount; }
    float ShurikenDelay() const { return shurikenDelay; }

    // One star from the player's centre along the direction.
    void LaunchProjectile(engine::Vector2 direction);

    void Reflect(engine::Reflector& r) override;

protected:
    using ProjectileAbility::LaunchProjectile;
    void Attack() override;
    engine::Routine LuanchShurikens();
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;

    UpgradeableProjectileCount projectileCount;
    float shurikenDelay = 0;
};

}  // namespace Nocthar
