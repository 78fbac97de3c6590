/*
 * Limits a stab to the horizontal axis: Attack plays the sound and starts the inherited routine,
 * and StabDirection supplies a unit vector.
 */
#include "game/abilities/weapons/FixedDirectionStabAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/battle/Character.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(FixedDirectionStabAbility);

void FixedDirectionStabAbility::Attack() {
    PlayAttackSound();
    StartRoutine(Stab());
}

engine::Vector2 FixedDirectionStabAbility::StabDirection() const {
    const float x = playerCharacter ? playerCharacter->LookDirection().x : 1;
    // An x of exactly 0 counts as left; without a player the stab goes right.
    return x > 0 ? engine::Vector2{1, 0} : engine::Vector2{-1, 0};
}

}  // namespace Nocthar
