#pragma once
// A sweep of the blade through an arc around the look direction, growing in at its
// start and shrinking out at its end.
#include "engine/core/Routine.hpp"
#include "game/abilities/weapons/MeleeAbility.hpp"

namespace Nocthar {

class SlashAbility : public MeleeAbility {
public:
    SlashAbility() {
        rarity = Rarity::Common;
        scaleInTime = 0.1f;
    }

    engine::Vector2 WeaponSize() const { return weaponSize; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Use() override;
    void Attack() override;
    engine::Routine Slash();

    float slashAngle = 0;
    float slashOffset = 0;
    float slashTime = 0;
    float scaleInTime = 0;
    engine::Vector2 weaponSize;
    engine::Vector2 initialWeaponScale;
};

}  // namespace Nocthar
