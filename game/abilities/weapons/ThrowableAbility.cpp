#include "game/abilities/weapons/ThrowableAbility.hpp"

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
#include "game/battle/throwables/Throwable.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ThrowableAbility);

void ThrowableAbility::Use() {
    Ability::Use();
    GetGameObject()->SetActive(true);
    timeSinceLastAttack = cooldown.Value();
    firstAttackDue = true;
    throwableIndex = entityManager ? entityManager->AddPoolForThrowable(throwablePrefab) : -1;
}

void ThrowableAbility::OnUpdate() {
    if (ThrowSupport::CooldownStep(timeSinceLastAttack, cooldown.Value(), engine::Time::DeltaTime(), firstAttackDue))
        StartRoutine(Attack());
}

engine::Routine ThrowableAbility::Attack() {
    // Refused at load; a rate that still reaches 0 would wait for ever.
    if (!(throwRate.Value() > 0)) co_return;
    // The whole volley is charged at its start: the next one comes a full cooldown
    // after this one's nominal end.
    timeSinceLastAttack -= static_cast<float>(throwableCount.Value()) / throwRate.Value();
    // The count is read at every test, so a count raised mid-volley adds its throws.
    for (int32_t i = 0; i < throwableCount.Value(); ++i) {
        LaunchThrowable();
        co_await engine::WaitForSeconds(1 / throwRate.Value());
    }
}

void ThrowableAbility::LaunchThrowable() {
    Throwable* throwable = SpawnThrowable();
    if (!throwable) return;
    throwable->Throw(RandomPointAround());
    ForwardHits(throwable);
}

Throwable* ThrowableAbility::SpawnThrowable() {
    if (!entityManager) return nullptr;
    // The weapons pass no speed: a throwable's flight comes from its own settings.
    return entityManager->SpawnThrowable(throwableIndex, PlayerCentre(), damage.Value(), knockback.Value(), 0,
                                         monsterLayer);
}

engine::Vector2 ThrowableAbility::RandomPointAround() const {
    return PlayerPosition() + engine::Random::InsideUnitCircle() * throwRadius;
}

void ThrowableAbility::ForwardHits(Throwable* throwable) const {
    Character* player = playerCharacter;
    if (!player) return;
    // The character's own listener: it goes with the character, never calls this
    // weapon, and still credits a throw whose weapon is gone.
    throwable->OnHitDamageable().AddOwned(player, [player](float dealt) { player->OnDealDamage().Invoke(dealt); });
}

engine::Vector2 ThrowableAbility::PlayerPosition() const {
    return playerCharacter ? playerCharacter->GetTransform()->Position().XY() : engine::Vector2{0, 0};
}

engine::Vector2 ThrowableAbility::PlayerCentre() const {
    if (!playerCharacter) return {0, 0};
    engine::Transform* centre = playerCharacter->CenterTransform();
    return (centre ? centre : playerCharacter->GetTransform())->Position().XY();
}

void ThrowableAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&throwRate);
    values.push_back(&damage);
    values.push_back(&knockback);
    values.push_back(&cooldown);
    values.push_back(&throwableCount);
    Ability::CollectUpgradeableValues(values);
}

void ThrowableAbility::Reflect(engine::Reflector& r) {
    Ability::Reflect(r);
    r("throwablePrefab", throwablePrefab);
    r("monsterLayer", monsterLayer);
    r("throwRadius", throwRadius);
    r("throwRate", throwRate);
    r("damage", damage);
    r("knockback", knockback);
    r("cooldown", cooldown);
    r("throwableCount", throwableCount);
    if (!r.Reading()) return;
    ThrowSupport::RequireTemplate(r, "throwablePrefab", throwablePrefab, RequiredThrowableKind());
    ContentRules::RequirePositivePeriod(r, "cooldown", cooldown);
    ContentRules::RequirePositivePeriod(r, "throwRate", throwRate);
}

}  // namespace Nocthar
