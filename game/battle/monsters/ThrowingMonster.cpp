/*
 * Drives a monster that throws at the player from a standing position and once more when killed.
 * Setup keeps the typed blueprint and the throwable pool index; each physics step feeds them to
 * the shared stand-and-fire step, and both kinds of throw go through LaunchThrowable.
 */
#include "game/battle/monsters/ThrowingMonster.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/throwables/Throwable.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ThrowingMonster);

bool ThrowingMonster::Setup(int32_t index, engine::Vector2 position, MonsterBlueprint* blueprint, float hpBuff,
                            float movespeedBuff) {
    auto* typed = dynamic_cast<ThrowingMonsterBlueprint*>(blueprint);
    if (!typed) return RefuseBlueprint(blueprint, "ThrowingMonsterBlueprint");
    if (!Monster::Setup(index, position, blueprint, hpBuff, movespeedBuff)) return false;
    throwingBlueprint = typed;
    throwableIndex = entityManager ? entityManager->AddPoolForThrowable(typed->throwablePrefab) : -1;
    // Without this, time spent out of range in an earlier life would count toward the limit of the
    // new one.
    outOfRangeTime = 0;
    return true;
}

void ThrowingMonster::OnPhysicsStep() {
    if (!alive || !throwingBlueprint) return;
    float dist = 0;
    const engine::Vector2 u = ToPlayer2D(&dist);
    const float dt = engine::Time::DeltaTime();
    // The player is checked after the step, so walking and timers advance regardless; a throw that
    // comes due without a player is dropped, its timer already back at 0.
    if (StandAndFireStep(state, timeSinceLastAttack, outOfRangeTime, throwingBlueprint->range,
                         throwingBlueprint->atkspeed, throwingBlueprint->timeAllowedOutsideRange, u, dist, dt) &&
        playerCharacter)
        LaunchThrowable(playerCharacter->GetTransform()->Position().XY());
}

void ThrowingMonster::LaunchThrowable(engine::Vector2 targetPosition) {
    if (!entityManager || !throwingBlueprint) return;
    const engine::Transform* from = throwableSpawnPosition ? throwableSpawnPosition : GetTransform();
    Throwable* t = entityManager->SpawnThrowable(throwableIndex, from->Position().XY(), throwingBlueprint->atk, 0,
                                                 UNUSED_TIME_IN_AIR, throwingBlueprint->targetLayer);
    // Leads a moving player by where it will be when the object comes to rest.
    if (t) t->Throw(targetPosition + PlayerVelocity() * t->ThrowTime());
}

engine::Routine ThrowingMonster::Killed(bool killedByPlayer) {
    // Thrown before the base sequence, which ends by handing this monster back to the entity
    // manager.
    LaunchThrowable(GetTransform()->Position().XY());
    co_await Monster::Killed(killedByPlayer);
}

void ThrowingMonster::Reflect(engine::Reflector& r) {
    Monster::Reflect(r);
    r("throwableSpawnPosition", throwableSpawnPosition);
}

}  // namespace Nocthar
