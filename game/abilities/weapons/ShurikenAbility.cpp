/*
 * Replaces the single shot of the base weapon with a timed string of shots. The base clock calls
 * Attack, which starts a routine that launches a star, waits shurikenDelay and repeats, drawing
 * from the same pool through SpawnShot.
 */
#include "game/abilities/weapons/ShurikenAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/projectiles/Projectile.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ShurikenAbility);

void ShurikenAbility::Attack() { StartRoutine(LuanchShurikens()); }

engine::Routine ShurikenAbility::LuanchShurikens() {
    // The string's length is taken off the clock up front, so the cooldown counts from its end: 5
    // stars at 0.1 s push the clock back by 0.5 s, matching the five waits below.
    timeSinceLastAttack -= shurikenDelay * static_cast<float>(projectileCount.Value());
    for (int32_t i = 0; i < projectileCount.Value(); ++i) {
        LaunchProjectile(playerCharacter ? playerCharacter->LookDirection() : engine::Vector2{1, 0});
        co_await engine::WaitForSeconds(shurikenDelay);
    }
}

void ShurikenAbility::LaunchProjectile(engine::Vector2 direction) {
    Projectile* star = SpawnShot(PlayerCentre());
    if (star) star->Launch(direction);
}

void ShurikenAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&projectileCount);
    ProjectileAbility::CollectUpgradeableValues(values);
}

void ShurikenAbility::Reflect(engine::Reflector& r) {
    ProjectileAbility::Reflect(r);
    r("projectileCount", projectileCount);
    r("shurikenDelay", shurikenDelay);
    // A negative gap would hand the string's length back to the cooldown clock.
    if (r.Reading() && !(shurikenDelay >= 0))
        r.Fail("shurikenDelay", "must be 0 or more, got " + std::to_string(shurikenDelay));
}

}  // namespace Nocthar
