/*
 * Rolls a chance to heal the player each time the player's damage event fires. Use subscribes to
 * that event and OnDestroy unsubscribes.
 */
#include "game/abilities/passives/LifestealAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "game/battle/Character.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(LifestealAbility);

void LifestealAbility::Use() {
    Ability::Use();
    if (playerCharacter) {
        playerCharacter->OnDealDamage().Add(this, &LifestealAbility::PlayerDealtDamage);
        // Remembers which character was subscribed to, so OnDestroy removes the handler from that
        // same one.
        listenedTo = engine::ObjectRef<Character>(playerCharacter);
    }
    GetGameObject()->SetActive(true);
}

void LifestealAbility::PlayerDealtDamage(float) {
    const float r = engine::Random::Range(0.0f, 1.0f);
    // The strict comparison means a chance of 0 never heals, even on a roll of 0; with 0.25, a
    // roll of 0.2 heals.
    if (r < recoveryChance.Value() && playerCharacter) playerCharacter->GainHealth(static_cast<float>(recovery.Value()));
}

void LifestealAbility::OnDestroy() {
    if (Character* character = listenedTo.Get()) character->OnDealDamage().Remove(this, &LifestealAbility::PlayerDealtDamage);
    Ability::OnDestroy();
}

void LifestealAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&recovery);
    values.push_back(&recoveryChance);
    Ability::CollectUpgradeableValues(values);
}

void LifestealAbility::Reflect(engine::Reflector& r) {
    Ability::Reflect(r);
    r("recovery", recovery);
    r("recoveryChance", recoveryChance);
}

}  // namespace Nocthar
