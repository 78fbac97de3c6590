/*
 * Fires a full circle of projectiles from the boss's center and then waits. Init obtains the pool
 * index that FireRing spawns from, and Activate waits for RingThenPause to finish. The active flag
 * stays set after that, so the walk goes on until Deactivate.
 */
#include "game/battle/boss/BulletHellBossAbility.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/monsters/BossMonster.hpp"
#include "game/battle/projectiles/Projectile.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(BulletHellBossAbility);

void BulletHellBossAbility::Init(BossMonster* owner, EntityManager* manager, Character* player) {
    BossAbility::Init(owner, manager, player);
    projectileIndex = entityManager ? entityManager->AddPoolForProjectile(bulletPrefab) : -1;
}

engine::Routine BulletHellBossAbility::Activate() {
    active = true;
    co_await StartRoutine(RingThenPause());
}

void BulletHellBossAbility::Deactivate() { BossAbility::Deactivate(); }

engine::Routine BulletHellBossAbility::RingThenPause() {
    FireRing();
    co_await engine::WaitForSeconds(1.0f / fireRate);
}

void BulletHellBossAbility::FireRing() {
    if (!entityManager || !monster) return;
    const engine::Vector2 from = monster->CenterPosition();
    // The count is a float: 2.5 fires for i = 0, 1 and 2, at 0, 144 and 288 degrees, which leaves
    // a last gap of 72. Zero or less fires nothing.
    for (int32_t i = 0; static_cast<float>(i) < bulletCount; ++i) {
        const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / bulletCount;
        Projectile* p = entityManager->SpawnProjectile(projectileIndex, from, damage, knockback, bulletSpeed, targetLayer);
        // Sine goes to x and cosine to y, so angles run from straight up: with four bullets, i = 1
        // flies along (1, 0).
        if (p) p->Launch({std::sin(angle), std::cos(angle)});
    }
}

void BulletHellBossAbility::Reflect(engine::Reflector& r) {
    r("bulletPrefab", bulletPrefab);
    r("targetLayer", targetLayer);
    r("damage", damage);
    r("knockback", knockback);
    r("bulletSpeed", bulletSpeed);
    r("fireRate", fireRate);
    r("bulletCount", bulletCount);
}

}  // namespace Nocthar
