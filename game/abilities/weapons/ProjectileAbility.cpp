/*
 * Fires pooled projectiles on a timer. Use must run first: it asks the entity manager for a pool
 * and keeps the index that SpawnShot later hands back to draw from it. OnUpdate steps the shared
 * attack clock and calls the virtual Attack, so a subclass can change what an attack is without
 * touching the timing. Each shot's hits come back through ForwardHit to the character's damage
 * event.
 */
#include "game/abilities/weapons/ProjectileAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/abilities/weapons/AttackClock.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/projectiles/Projectile.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ProjectileAbility);

void ProjectileAbility::Use() {
    Ability::Use();
    GetGameObject()->SetActive(true);
    // Primed: the first attack comes on the first active frame.
    timeSinceLastAttack = cooldown.Value();
    firstAttackDue = true;
    // Without an entity manager the index is -1; SpawnShot tests the same pointer before it uses
    // the index.
    projectileIndex = entityManager ? entityManager->AddPoolForProjectile(projectilePrefab) : -1;
}

void ProjectileAbility::OnUpdate() {
    if (AttackClock::Step(timeSinceLastAttack, cooldown.Value(), engine::Time::DeltaTime(), firstAttackDue)) Attack();
}

void ProjectileAbility::Attack() { LaunchProjectile(); }

void ProjectileAbility::LaunchProjectile() {
    Projectile* shot = SpawnShot(PlayerCentre());
    if (!shot) return;
    // With no character the shot flies along +x, so Launch still gets a usable direction.
    shot->Launch(playerCharacter ? playerCharacter->LookDirection() : engine::Vector2{1, 0});
}

engine::Vector2 ProjectileAbility::PlayerCentre() const {
    if (!playerCharacter) return {0, 0};
    engine::Transform* centre = playerCharacter->CenterTransform();
    // A character without a centre transform falls back to its root position; z is dropped.
    const engine::Vector3 p = centre ? centre->Position() : playerCharacter->GetTransform()->Position();
    return {p.x, p.y};
}

Projectile* ProjectileAbility::SpawnShot(engine::Vector2 position) {
    if (!entityManager) return nullptr;
    Projectile* shot =
        entityManager->SpawnProjectile(projectileIndex, position, damage.Value(), knockback.Value(), speed.Value(), monsterLayer);
    // Bound to this weapon: a shot still flying when the weapon is gone reports to no one.
    if (shot) shot->OnHitDamageable().Add(this, &ProjectileAbility::ForwardHit);
    return shot;
}

void ProjectileAbility::ForwardHit(float dealt) {
    // The character is looked up at hit time, not at launch.
    if (playerCharacter) playerCharacter->OnDealDamage().Invoke(dealt);
}

void ProjectileAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&damage);
    values.push_back(&speed);
    values.push_back(&knockback);
    values.push_back(&cooldown);
    Ability::CollectUpgradeableValues(values);
}

void ProjectileAbility::Reflect(engine::Reflector& r) {
    Ability::Reflect(r);
    r("projectilePrefab", projectilePrefab);
    r("monsterLayer", monsterLayer);
    r("damage", damage);
    r("speed", speed);
    r("knockback", knockback);
    r("cooldown", cooldown);
    // Checked only while reading and after the field is filled, so the test sees the loaded value.
    if (r.Reading()) ContentRules::RequirePositivePeriod(r, "cooldown", cooldown);
}

}  // namespace Nocthar
