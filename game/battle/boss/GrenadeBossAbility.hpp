#pragma once
// One thrown object at where the player will be when it comes to rest, then a pause of
// 1 / fireRate seconds, while the boss walks toward the player. Likelier the farther
// the player is.
#include <cstdint>

#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/battle/boss/BossAbility.hpp"

namespace Nocthar {

class GrenadeBossAbility : public BossAbility {
public:
    void Init(BossMonster* monster, EntityManager* entityManager, Character* playerCharacter) override;
    engine::Routine Activate() override;
    float Score() override;
    void ThrowGrenade();

    int32_t ThrowableIndex() const { return throwableIndex; }

    void Reflect(engine::Reflector& r) override;

    engine::Template* grenadePrefab = nullptr;
    engine::LayerMask targetLayer;
    float damage = 0;
    float knockback = 0;
    float fireRate = 0;  // grenades per second
    float timeInAir = 0;  // handed over; the thrown object works out its own

private:
    engine::Routine GrenadeThenPause();

    int32_t throwableIndex = -1;
};

}  // namespace Nocthar
