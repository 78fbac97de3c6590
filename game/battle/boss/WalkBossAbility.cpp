/*
 * Spends the boss's turn on a plain wait of walkTime seconds, weighing a constant 1 against the
 * other abilities' scores.
 */
#include "game/battle/boss/WalkBossAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(WalkBossAbility);

engine::Routine WalkBossAbility::Activate() {
    active = true;
    co_await engine::WaitForSeconds(walkTime);
}

void WalkBossAbility::Reflect(engine::Reflector& r) { r("walkTime", walkTime); }

}  // namespace Nocthar
