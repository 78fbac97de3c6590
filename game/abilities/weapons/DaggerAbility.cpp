/*
 * Adds a bleed to a stab: every monster hit takes the direct damage, then loses more in timed
 * ticks. DamageMonster starts one BleedMonster routine per hit, so bleeds on one monster can
 * overlap. Each bleed ends by its tick count, at the monster's death, or once its reference no
 * longer resolves.
 */
#include "game/abilities/weapons/DaggerAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Rounding.hpp"
#include "game/abilities/ContentRules.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/monsters/Monster.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(DaggerAbility);

void DaggerAbility::Attack() {
    PlayAttackSound();
    StartRoutine(Stab());
}

void DaggerAbility::DamageMonster(Monster* monster, float hitDamage, engine::Vector2 hitKnockback) {
    monster->TakeDamage(hitDamage, hitKnockback);
    const engine::RoutineHandle bleed = StartRoutine(BleedMonster(engine::ObjectRef<Monster>(monster)));
    if (!bleed) return;  // already over (no ticks, or the monster died at once)
    // Owned by the dagger: once the dagger is gone the monster's death calls nothing.
    monster->OnKilled().AddOwned(this, [bleed](Monster*) { bleed.Stop(); });
}

engine::Routine DaggerAbility::BleedMonster(engine::ObjectRef<Monster> monster) {
    const float rate = bleedRate.Value();
    if (!(rate > 0)) co_return;
    const float delay = 1 / rate;
    // With a rate of 2 and a duration of 3, the delay is 0.5 s and the count 6. Halves go to the
    // even number, so 2.5 gives 2 ticks and 0.5 gives none. Rate and duration hold for the whole
    // bleed, while the damage is read afresh at each tick.
    const int count = static_cast<int>(engine::RoundHalfToEven(bleedDuration.Value() * rate));
    for (int i = 0; i < count; ++i) {
        co_await engine::WaitForSeconds(delay);
        // Pooled: a monster that went back to its pool unkilled is someone else now.
        Monster* target = monster.Get();
        if (!target) co_return;
        const float tick = bleedDamage.Value();
        target->TakeDamage(tick, {0, 0});
        if (playerCharacter) playerCharacter->OnDealDamage().Invoke(tick);
        if (target->HP() <= 0) co_return;
    }
}

void DaggerAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&bleedDamage);
    values.push_back(&bleedRate);
    values.push_back(&bleedDuration);
    StabAbility::CollectUpgradeableValues(values);
}

void DaggerAbility::Reflect(engine::Reflector& r) {
    StabAbility::Reflect(r);
    r("bleedDamage", bleedDamage);
    r("bleedRate", bleedRate);
    r("bleedDuration", bleedDuration);
    // The negated test also refuses NaN, which a plain "<= 0" would let through.
    if (r.Reading() && !(bleedRate.Value() > 0))
        r.Fail("bleedRate.value", "must be above 0, got " + std::to_string(bleedRate.Value()));
}

}  // namespace Nocthar
