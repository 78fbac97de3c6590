/*
 * Fires fans of pooled bullets during one turn of the boss. Init must have stored the pool index
 * before a volley spawns from it. Activate awaits the volleys, so the boss draws its next ability
 * after the last pause; direction and muzzle position are read afresh for each volley.
 */
#include "game/battle/boss/ShotgunBossAbility.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/monsters/BossMonster.hpp"
#include "game/battle/projectiles/Projectile.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ShotgunBossAbility);

void ShotgunBossAbility::Init(BossMonster* owner, EntityManager* manager, Character* player) {
    BossAbility::Init(owner, manager, player);
    projectileIndex = entityManager ? entityManager->AddPoolForProjectile(bulletPrefab) : -1;
}

float ShotgunBossAbility::Score() {
    // Zero at 3.9 units, as 3.9 / 6 = 0.65; at 0.9 or 6.9 units x is 0.5 either way and the score
    // falls to exp(-2), about 0.14.
    const float x = DistanceToPlayer() / 6 - 0.65f;
    return std::exp(-8 * x * x);
}

engine::Routine ShotgunBossAbility::Activate() {
    active = true;
    co_await StartRoutine(Volleys());
}

engine::Routine ShotgunBossAbility::Volleys() {
    for (int32_t v = 0; v < VOLLEYS; ++v) {
        FireVolley();
        co_await engine::WaitForSeconds(1.0f / fireRate);
    }
}

void ShotgunBossAbility::FireVolley() {
    if (!entityManager || !monster) return;
    const engine::Vector2 u = DirectionToPlayer();
    const engine::Vector2 from = monster->CenterPosition();
    // The count is a float, so a fraction adds a bullet: 2.5 fires three.
    for (int32_t i = 0; static_cast<float>(i) < bulletCount; ++i) {
        // Five bullets over 50 degrees leave at -25, -15, -5, 5 and 15.
        const float a = (static_cast<float>(i) * spreadAngle / bulletCount - spreadAngle / 2) * engine::DEG2RAD;
        const float c = std::cos(a), s = std::sin(a);
        // Rotates u by a, counter-clockwise for positive angles, and keeps its length.
        const engine::Vector2 direction{u.x * c - u.y * s, u.y * c + u.x * s};
        const float speed = engine::Random::Range(bulletSpeedMin, bulletSpeedMax);
        Projectile* p = entityManager->SpawnProjectile(projectileIndex, from, damage, knockback, speed, targetLayer);
        if (p) p->Launch(direction);
    }
}

void ShotgunBossAbility::Reflect(engine::Reflector& r) {
    r("bulletPrefab", bulletPrefab);
    r("targetLayer", targetLayer);
    r("damage", damage);
    r("knockback", knockback);
    r("bulletSpeedMin", bulletSpeedMin);
    r("bulletSpeedMax", bulletSpeedMax);
    r("fireRate", fireRate);
    r("bulletCount", bulletCount);
    r("spreadAngle", spreadAngle);
}

}  // namespace Nocthar
