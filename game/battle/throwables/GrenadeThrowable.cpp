#include "game/battle/throwables/GrenadeThrowable.hpp"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/projectiles/Projectile.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GrenadeThrowable);

void GrenadeThrowable::Init(EntityManager* manager, Character* player) {
    Throwable::Init(manager, player);
    // Each grenade in flight may burst into its whole ring at once.
    projectileIndex = entityManager ? entityManager->AddPoolForProjectile(fragmentPrefab, fragmentCount) : -1;
}

void GrenadeThrowable::SetupGrenade(int32_t count) { fragmentCount = count; }

void GrenadeThrowable::Explode() {
    if (entityManager && fragmentCount > 0) {
        const engine::Vector2 from = Position2D();
        for (int32_t i = 0; i < fragmentCount; ++i) {
            const float angle =
                static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(fragmentCount);
            Projectile* fragment =
                entityManager->SpawnProjectile(projectileIndex, from, damage, knockback, fragmentSpeed, targetLayer);
            if (!fragment) continue;
            // The event of this throw, not the grenade's: a fragment may still fly when
            // the grenade has been taken for the next throw, by the player or the boss.
            fragment->OnHitDamageable().Add(
                [event = onHitDamageable.Share()](float amount) { event->Invoke(amount); });
            fragment->Launch({std::sin(angle), std::cos(angle)});
        }
    }
    DestroyThrowable();
}

void GrenadeThrowable::Reflect(engine::Reflector& r) {
    Throwable::Reflect(r);
    r("fragmentPrefab", fragmentPrefab);
    r("fragmentSpeed", fragmentSpeed);
    r("fragmentCount", fragmentCount);
    if (r.Reading() && !(fragmentSpeed > 0))
        r.Fail("fragmentSpeed", "must be above 0, got " + std::to_string(fragmentSpeed));
}

}  // namespace Nocthar
