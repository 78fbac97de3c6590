#pragma once
// A thrust of the blade along the look direction, then a quick shrink back to nothing.
#include "engine/core/Routine.hpp"
#include "game/abilities/weapons/MeleeAbility.hpp"

namespace Nocthar {

class StabAbility : public MeleeAbility {
public:
    StabAbility() { rarity = Rarity::Common; }

    engine::Vector2 WeaponSize() const { return weaponSize; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Use() override;
    void Attack() override;
    virtual engine::Routine Stab();
    // The thrust's direction, read when it starts.
    virtual engine::Vector2 StabDirection() const;
    virtual void DamageMonster(Monster* monster, float hitDamage, engine::Vector2 hitKnockback);
    void Hit(Monster* monster, float hitDamage, engine::Vector2 hitKnockback) override {
        DamageMonster(monster, hitDamage, hitKnockback);
    }

    float stabOffset = 0;
    float stabDistance = 0;
    float stabTime = 0;
    engine::Vector2 weaponSize;
};

}  // namespace Nocthar
