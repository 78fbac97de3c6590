#pragma once
// One ring of bullets all around the boss, then a pause of 1 / fireRate seconds, while
// the boss walks toward the player. The first bullet flies straight up, the others
// follow clockwise; a fractional count fires up to the next whole number.
#include <cstdint>

#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/battle/boss/BossAbility.hpp"

namespace Nocthar {

class BulletHellBossAbility : public BossAbility {
public:
    void Init(BossMonster* monster, EntityManager* entityManager, Character* playerCharacter) override;
    engine::Routine Activate() override;
    void Deactivate() override;
    float Score() override { return 0.5f; }
    void FireRing();

    int32_t ProjectileIndex() const { return projectileIndex; }

    void Reflect(engine::Reflector& r) override;

    engine::Template* bulletPrefab = nullptr;
    engine::LayerMask targetLayer;
    float damage = 0;
    float knockback = 0;
    float bulletSpeed = 0;
    float fireRate = 0;  // rings per second
    float bulletCount = 0;

private:
    engine::Routine RingThenPause();

    int32_t projectileIndex = -1;
};

}  // namespace Nocthar
