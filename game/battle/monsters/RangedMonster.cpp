/*
 * Arms a monster with a ranged blueprint and, on each physics step, turns the shared
 * stand-and-fire step into projectiles. Setup has to succeed first, since it stores the typed
 * blueprint and the projectile pool index that stepping and launching read. The base decides when
 * to fire; this code supplies the range and timing values and launches along the direction
 * measured in that same step.
 */
#include "game/battle/monsters/RangedMonster.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/projectiles/Projectile.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(RangedMonster);

bool RangedMonster::Setup(int32_t index, engine::Vector2 position, MonsterBlueprint* blueprint, float hpBuff,
                          float movespeedBuff) {
    // The cast gives null for a null blueprint as well as for one of another kind, so both are
    // refused before the base Setup runs.
    auto* typed = dynamic_cast<RangedMonsterBlueprint*>(blueprint);
    if (!typed) return RefuseBlueprint(blueprint, "RangedMonsterBlueprint");
    if (!Monster::Setup(index, position, blueprint, hpBuff, movespeedBuff)) return false;
    rangedBlueprint = typed;
    projectileIndex = entityManager ? entityManager->AddPoolForProjectile(typed->projectilePrefab) : -1;
    outOfRangeTime = 0;
    return true;
}

void RangedMonster::OnPhysicsStep() {
    if (!alive || !rangedBlueprint) return;
    float dist = 0;
    const engine::Vector2 u = ToPlayer2D(&dist);
    const float dt = engine::Time::DeltaTime();
    // The state and both timers go in by reference and are updated in place. With an atkspeed of
    // 2, a shot comes due once 0.5 seconds have gathered while standing.
    if (StandAndFireStep(state, timeSinceLastAttack, outOfRangeTime, rangedBlueprint->range, rangedBlueprint->atkspeed,
                         rangedBlueprint->timeAllowedOutsideRange, u, dist, dt))
        LaunchProjectile(u);
}

void RangedMonster::LaunchProjectile(engine::Vector2 direction) {
    if (!entityManager) return;
    const engine::Transform* from = projectileSpawnPosition ? projectileSpawnPosition : GetTransform();
    Projectile* p = entityManager->SpawnProjectile(projectileIndex, from->Position().XY(), rangedBlueprint->atk, 0,
                                                   rangedBlueprint->projectileSpeed, rangedBlueprint->targetLayer);
    if (p) p->Launch(direction);
}

void RangedMonster::Reflect(engine::Reflector& r) {
    Monster::Reflect(r);
    r("projectileSpawnPosition", projectileSpawnPosition);
}

}  // namespace Nocthar
