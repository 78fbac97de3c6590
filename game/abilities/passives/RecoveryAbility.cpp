/*
 * Heals the player on a repeating timer, started by activating the object in Use and advanced in
 * OnUpdate.
 */
#include "game/abilities/passives/RecoveryAbility.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "game/abilities/ContentRules.hpp"
#include "game/battle/Character.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(RecoveryAbility);

void RecoveryAbility::Use() {
    Ability::Use();
    GetGameObject()->SetActive(true);
}

void RecoveryAbility::OnUpdate() {
    // Read anew on every update, so a changed cooldown applies to the time already gathered.
    const float period = cooldown.Value();
    // Refused at load; a period that still reaches 0 would heal without end.
    if (!(period > 0)) return;
    timeSinceLastHealed += engine::Time::DeltaTime();
    if (timeSinceLastHealed >= period) {
        if (playerCharacter) playerCharacter->GainHealth(static_cast<float>(recovery.Value()));
        // Keeps the surplus so the rhythm does not drift: with period 2, a timer at 2.5 goes on
        // from 0.5. A long frame still heals once: 5 leaves 1.
        timeSinceLastHealed = ContentRules::WrapByPeriod(timeSinceLastHealed, period);
    }
}

void RecoveryAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&recovery);
    values.push_back(&cooldown);
    Ability::CollectUpgradeableValues(values);
}

void RecoveryAbility::Reflect(engine::Reflector& r) {
    Ability::Reflect(r);
    r("recovery", recovery);
    r("cooldown", cooldown);
    // Must follow the read of the cooldown, since it checks the loaded value and steps.
    if (r.Reading()) ContentRules::RequirePositivePeriod(r, "cooldown", cooldown);
}

}  // namespace Nocthar
