/*
 * Damages monsters around the player in two ways that share Damage: OnUpdate pulses over the whole
 * circle at the damage rate, and OnTriggerEnter strikes on first contact. Init ties the aura to
 * the player, then Use activates it and sizes it through ApplyRadius. The contact list hitMonsters
 * plays no part in the pulses.
 */
#include "game/abilities/weapons/GarlicAbility.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/abilities/ContentRules.hpp"
#include "game/abilities/weapons/AttackClock.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/IDamageable.hpp"
#include "game/battle/monsters/Monster.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GarlicAbility);

void GarlicAbility::OnCreate() {
    damageCollider = GetGameObject()->GetComponent<engine::CircleCollider2D>();
    spriteRenderer = GetGameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
}

void GarlicAbility::Init(AbilityManager* manager, EntityManager* entities, Character* player) {
    Ability::Init(manager, entities, player);
    if (!playerCharacter) return;
    // As a child at local zero, the aura moves with the player and needs no placing per frame.
    GetTransform()->SetParent(playerCharacter->GetTransform(), false);
    GetTransform()->SetLocalPosition({0, 0, 0});
}

void GarlicAbility::Use() {
    Ability::Use();
    GetGameObject()->SetActive(true);
    // The listener below reports only later changes, so the starting radius has to be applied
    // here.
    ApplyRadius();
    // The value is this ability's own: the listener goes with it.
    radius.OnChanged().Add(this, &GarlicAbility::ApplyRadius);
}

void GarlicAbility::Upgrade() {
    Ability::Upgrade();
    ApplyRadius();
}

void GarlicAbility::ApplyRadius() {
    const float r = radius.Value();
    if (damageCollider) damageCollider->SetRadius(r);
    // The scale is the diameter: a radius of 1.5 gives a collider radius of 1.5 and a picture
    // scale of 3.
    if (spriteRenderer) spriteRenderer->GetTransform()->SetLocalScale({2 * r, 2 * r, 2 * r});
}

void GarlicAbility::OnUpdate() {
    const float rate = damageRate.Value();
    if (!(rate > 0)) return;  // refused at load
    // The rate counts pulses per second, so a rate of 4 gives a period of 0.25 s. The test above
    // keeps zero, negative and NaN rates out of the division.
    const float period = 1 / rate;
    // Its first pulse is a period after it is taken, so a frame of no game time never pulses.
    if (!AttackClock::Step(timeSinceLastAttack, period, engine::Time::DeltaTime(), firstAttackDue)) return;
    const engine::Vector3 at = GetTransform()->Position();
    if (entityManager) overlaps.reserve(entityManager->CrowdColliderRoom());  // a no-op once it has its room
    engine::Physics2D::OverlapCircleAll({at.x, at.y}, radius.Value(), monsterLayer, overlaps);
    for (engine::Collider2D* collider : overlaps)
        if (auto* target = collider->GetGameObject()->GetComponentInParent<IDamageable>()) Damage(target);
}

void GarlicAbility::OnTriggerEnter(engine::Collider2D* other) {
    engine::GameObject* object = other->GetGameObject();
    // An object already in the list is skipped, so leaving the aura and coming back does not earn
    // a second contact hit. Only the monster's death clears the entry.
    if (hitMonsters.Contains(object) || !monsterLayer.Contains(object->Layer())) return;
    Monster* monster = object->GetComponentInParent<Monster>();
    if (!monster) return;
    if (entityManager) hitMonsters.Reserve(entityManager->CrowdColliderRoom());  // a no-op once it has its room
    // The entry and its death listener are both in place before Damage runs. A monster killed by
    // this very hit therefore still gets its entry removed, and can be hit on contact again in its
    // next life.
    hitMonsters.Add(object);
    // Owned by the aura: a monster dying after the aura is gone calls nothing of it.
    monster->OnKilled().AddOwned(this, [this, object](Monster*) {
        if (hitMonsters.Contains(object)) hitMonsters.Remove(object);
    });
    Damage(monster);
}

void GarlicAbility::Damage(IDamageable* target) {
    const engine::Vector3 from = GetTransform()->Position();
    const engine::Vector3 to = target->GetTransform()->Position();
    engine::Vector3 dir{to.x - from.x, to.y - from.y, to.z - from.z};
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    // An offset of (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0). A target on top of the aura's
    // centre has no usable direction, so it takes the damage without a push and the division by a
    // near-zero length is avoided.
    dir = length > 1e-5f ? dir * (1 / length) : engine::Vector3{0, 0, 0};
    const float hit = damage.Value();
    target->TakeDamage(hit, engine::Vector2{dir.x, dir.y} * knockback.Value());
    if (playerCharacter) playerCharacter->OnDealDamage().Invoke(hit);
}

void GarlicAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&damage);
    values.push_back(&radius);
    values.push_back(&damageRate);
    values.push_back(&knockback);
    Ability::CollectUpgradeableValues(values);
}

void GarlicAbility::Reflect(engine::Reflector& r) {
    Ability::Reflect(r);
    r("monsterLayer", monsterLayer);
    r("damage", damage);
    r("radius", radius);
    r("damageRate", damageRate);
    r("knockback", knockback);
    if (r.Reading()) ContentRules::RequirePositivePeriod(r, "damageRate", damageRate);
}

}  // namespace Nocthar
