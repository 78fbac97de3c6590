/*
 * Runs the cooldown and the hit detection for box-shaped melee attacks. OnUpdate steps the clock
 * and calls the subclass's Attack when one is due; BoxHit can then run over several frames, and
 * hitMonsters keeps it from striking the same object twice. ClearHits has to run between attacks,
 * or objects struck earlier stay immune.
 */
#include "game/abilities/weapons/MeleeAbility.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/abilities/weapons/AttackClock.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/monsters/Monster.hpp"

namespace Nocthar {

float MeleeAbility::DirectionAngle(engine::Vector2 d) {
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length < 1e-15f) return 0;
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. The arc
    // cosine covers only 0 to 180, so the sign comes from y: (0, -2) gives 90, then -90.
    const float degrees = std::acos(std::clamp(d.x / length, -1.0f, 1.0f)) * 57.29578f;
    return d.y < 0 ? -degrees : degrees;
}

void MeleeAbility::Use() {
    Ability::Use();
    GetGameObject()->SetActive(true);
    // The clock starts at a full cooldown, so the weapon need not wait one out before its first
    // attack.
    timeSinceLastAttack = cooldown.Value();
    firstAttackDue = true;
}

void MeleeAbility::OnUpdate() {
    if (AttackClock::Step(timeSinceLastAttack, cooldown.Value(), engine::Time::DeltaTime(), firstAttackDue)) Attack();
}

engine::Vector2 MeleeAbility::PlayerCentre() const {
    if (!playerCharacter) return {0, 0};
    engine::Transform* centre = playerCharacter->CenterTransform();
    const engine::Vector3 p = centre ? centre->Position() : playerCharacter->GetTransform()->Position();
    return {p.x, p.y};
}

void MeleeAbility::ClearHits() {
    // BoxHit adds to both lists together, so walking hitOrder removes exactly what this attack put
    // into hitMonsters.
    for (engine::GameObject* object : hitOrder) hitMonsters.Remove(object);
    hitOrder.clear();
}

void MeleeAbility::BoxHit(engine::Vector2 centre, engine::Vector2 size, engine::Vector2 direction) {
    // No-ops once the lists have their room.
    if (entityManager) {
        const size_t room = entityManager->CrowdColliderRoom();
        overlaps.reserve(room);
        hitOrder.reserve(room);
        hitMonsters.Reserve(room);
    }
    engine::Physics2D::OverlapBoxAll(centre, size, DirectionAngle(direction), targetLayer, overlaps);
    const float hitDamage = damage.Value();
    // The direction is not normalised here, so its length scales the push: with a knockback of 5,
    // (1, 0) gives (5, 0) and (2, 0) gives (10, 0).
    const engine::Vector2 hitKnockback = direction * knockback.Value();
    for (engine::Collider2D* collider : overlaps) {
        engine::GameObject* object = collider->GetGameObject();
        if (hitMonsters.Contains(object)) continue;
        // Recorded before the monster lookup, so an object without a Monster is looked up only
        // once per attack.
        hitMonsters.Add(object);
        hitOrder.push_back(object);
        Monster* monster = object->GetComponentInParent<Monster>();
        if (!monster) continue;
        Hit(monster, hitDamage, hitKnockback);
        // Listeners get the damage dealt out, not the health actually lost.
        if (playerCharacter) playerCharacter->OnDealDamage().Invoke(hitDamage);
    }
}

void MeleeAbility::Hit(Monster* monster, float hitDamage, engine::Vector2 hitKnockback) {
    monster->TakeDamage(hitDamage, hitKnockback);
}

void MeleeAbility::PlayAttackSound() const {
    if (!attackAudioClip) return;
    engine::Camera* camera = engine::Camera::Main();
    const engine::Vector3 at = camera ? camera->GetTransform()->Position() : engine::Vector3{0, 0, 0};
    engine::AudioSystem::PlayClipAtPoint(attackAudioClip, at, 0.3f);
}

void MeleeAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&damage);
    values.push_back(&knockback);
    values.push_back(&cooldown);
    Ability::CollectUpgradeableValues(values);
}

void MeleeAbility::Reflect(engine::Reflector& r) {
    Ability::Reflect(r);
    r("targetLayer", targetLayer);
    r("damage", damage);
    r("knockback", knockback);
    r("cooldown", cooldown);
    r("weaponSpriteRenderer", weaponSpriteRenderer);
    r("attackAudioClip", attackAudioClip);
    if (r.Reading()) ContentRules::RequirePositivePeriod(r, "cooldown", cooldown);
}

}  // namespace Nocthar
