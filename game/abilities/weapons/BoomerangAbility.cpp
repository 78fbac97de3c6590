/*
 * Runs a cooldown clock each frame and starts a volley routine when it comes due. The volley
 * charges its own duration to the clock, then throws one boomerang at a time; each throw picks its
 * target afresh and takes the boomerang from the entity manager's pool set up in Use. Hits reach
 * the player's damage listeners through the boomerang's own event, without passing through this
 * weapon.
 */
#include "game/abilities/weapons/BoomerangAbility.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/abilities/ContentRules.hpp"
#include "game/abilities/weapons/ThrowSupport.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/boomerangs/Boomerang.hpp"
#include "game/foundations/spatial/SpatialHashGrid.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(BoomerangAbility);

namespace {
constexpr float MIN_DIRECTION = 1e-5f;
}

void BoomerangAbility::Use() {
    Ability::Use();
    GetGameObject()->SetActive(true);
    // A full clock plus the flag makes the first volley due at once, without waiting out a
    // cooldown.
    timeSinceLastAttack = cooldown.Value();
    firstAttackDue = true;
    // -1 stands for no pool; ThrowBoomerang returns before using it when there is no manager.
    boomerangIndex = entityManager ? entityManager->AddPoolForBoomerang(boomerangPrefab) : -1;
}

void BoomerangAbility::OnUpdate() {
    if (ThrowSupport::CooldownStep(timeSinceLastAttack, cooldown.Value(), engine::Time::DeltaTime(), firstAttackDue))
        StartRoutine(Attack());
}

engine::Routine BoomerangAbility::Attack() {
    ThrowSupport::PlayAttackSound(attackAudioClip);
    // Refused at load; a rate that still reaches 0 would wait for ever.
    if (!(throwRate.Value() > 0)) co_return;
    // Pushes the clock back so the cooldown counts from the volley's end: 3 boomerangs at a rate
    // of 2 charge 1.5 seconds, and with a cooldown of 4 the next volley starts about 5.5 seconds
    // after this one. Boomerangs gained mid-volley are thrown but not charged.
    timeSinceLastAttack -= static_cast<float>(boomerangCount.Value()) / throwRate.Value();
    for (int32_t i = 0; i < boomerangCount.Value(); ++i) {
        ThrowBoomerang();
        co_await engine::WaitForSeconds(1 / throwRate.Value());
    }
}

void BoomerangAbility::ThrowBoomerang() {
    if (!entityManager || !playerCharacter) return;
    engine::Transform* centre = playerCharacter->CenterTransform();
    const engine::Vector2 from = (centre ? centre : playerCharacter->GetTransform())->Position().XY();
    Boomerang* boomerang = entityManager->SpawnBoomerang(boomerangIndex, from, damage.Value(), knockback.Value(),
                                                         throwRadius, throwTime, monsterLayer);
    if (!boomerang) return;
    const engine::Vector2 at = playerCharacter->GetTransform()->Position().XY();
    engine::Vector2 target;
    SpatialHashGrid* grid = entityManager->Grid();
    // The buffer outlives the throw; left uncleared, it could offer monsters from an earlier
    // search, perhaps already gone.
    found.clear();
    if (grid) found.reserve(grid->ResultRoom());  // a no-op once it has its room
    if (grid) grid->FindNearbyInRadius(at, throwRadius, found);
    if (!found.empty()) {
        target = found[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(found.size())))]->Position();
    } else {
        // A point on the circle of throwRadius in a random direction.
        const engine::Vector2 r = engine::Random::InsideUnitCircle();
        // A pick of (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8), which a radius of 5 turns
        // into an offset of (3, 4). A near-zero pick gives the player's own position.
        const float length = r.Magnitude();
        target = at + (length > MIN_DIRECTION ? r / length : engine::Vector2{0, 0}) * throwRadius;
    }
    boomerang->Throw(playerCharacter->GetTransform(), target);
    Character* player = playerCharacter;
    // The character's own listener: it goes with the character and never calls this
    // weapon.
    boomerang->OnHitDamageable().AddOwned(player, [player](float dealt) { player->OnDealDamage().Invoke(dealt); });
}

void BoomerangAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&throwRate);
    values.push_back(&damage);
    values.push_back(&knockback);
    values.push_back(&cooldown);
    values.push_back(&boomerangCount);
    Ability::CollectUpgradeableValues(values);
}

void BoomerangAbility::Reflect(engine::Reflector& r) {
    Ability::Reflect(r);
    r("boomerangPrefab", boomerangPrefab);
    r("monsterLayer", monsterLayer);
    r("throwRadius", throwRadius);
    r("throwRate", throwRate);
    r("damage", damage);
    r("knockback", knockback);
    r("cooldown", cooldown);
    r("boomerangCount", boomerangCount);
    r("attackAudioClip", attackAudioClip);
    if (!r.Reading()) return;
    ThrowSupport::RequireTemplate(r, "boomerangPrefab", boomerangPrefab, nullptr);
    // Both values must be positive because the clock runs against the cooldown and Attack divides
    // by the rate.
    ContentRules::RequirePositivePeriod(r, "cooldown", cooldown);
    ContentRules::RequirePositivePeriod(r, "throwRate", throwRate);
}

}  // namespace Nocthar
