/*
 * Turns one draw of the boss into one grenade. Init comes first, as it stores the pool index that
 * the throw spawns from; Score then weighs this ability in the draw, and Activate throws and keeps
 * its turn until the pause is over.
 */
#include "game/battle/boss/GrenadeBossAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/monsters/BossMonster.hpp"
#include "game/battle/throwables/Throwable.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GrenadeBossAbility);

void GrenadeBossAbility::Init(BossMonster* owner, EntityManager* manager, Character* player) {
    BossAbility::Init(owner, manager, player);
    throwableIndex = entityManager ? entityManager->AddPoolForThrowable(grenadePrefab) : -1;
}

// Climbs from 0 at no distance toward 1 without reaching it: 2 units give 0.5, 8 give 0.8.
float GrenadeBossAbility::Score() {
    const float d = DistanceToPlayer();
    return d / (d + 2);
}

engine::Routine GrenadeBossAbility::Activate() {
    active = true;
    co_await StartRoutine(GrenadeThenPause());
}

engine::Routine GrenadeBossAbility::GrenadeThenPause() {
    ThrowGrenade();
    co_await engine::WaitForSeconds(1.0f / fireRate);
}

// The grenade is spawned before aiming because the lead needs its own ThrowTime: a player at x = 3
// moving at 2 units a second, with 1.5 seconds of flight, is aimed at x = 6.
void GrenadeBossAbility::ThrowGrenade() {
    if (!entityManager || !monster || !playerCharacter) return;
    Throwable* t = entityManager->SpawnThrowable(throwableIndex, monster->CenterPosition(), damage, knockback, timeInAir,
                                                 targetLayer);
    // Leads a moving player by where it will be when the grenade comes to rest.
    if (t)
        t->Throw(playerCharacter->GetTransform()->Position().XY() + playerCharacter->Velocity() * t->ThrowTime());
}

void GrenadeBossAbility::Reflect(engine::Reflector& r) {
    r("grenadePrefab", grenadePrefab);
    r("targetLayer", targetLayer);
    r("damage", damage);
    r("knockback", knockback);
    r("fireRate", fireRate);
    r("timeInAir", timeInAir);
}

}  // namespace Nocthar
