#pragma once
// Two volleys of bullets fanned around the direction to the player, each followed by a
// pause of 1 / fireRate seconds, while the boss walks toward the player. The fan runs
// from -spreadAngle / 2 in steps of spreadAngle / bulletCount, so it leans clockwise
// of the player by one step; every bullet draws its own speed.
#include <cstdint>

#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/battle/boss/BossAbility.hpp"

namespace Nocthar {

class ShotgunBossAbility : public BossAbility {
public:
    static constexpr int32_t VOLLEYS = 2;

    void Init(BossMonster* monster, EntityManager* entityManager, Character* playerCharacter) override;
    engine::Routine Activate() override;
    // Likeliest at middle distance: 1 at 3.9 units.
    float Score() override;
    void FireVolley();

    int32_t ProjectileIndex() const { return projectileIndex; }

    void Reflect(engine::Reflector& r) override;

    engine::Template* bulletPrefab = nullptr;
    engine::LayerMask targetLayer;
    float damage = 0;
    float knockback = 0;
    float bulletSpeedMin = 0;
    float bulletSpeedMax = 0;
    float fireRate = 0;  // volleys per second
    float bulletCount = 0;
    float spreadAngle = 0;  // degrees

private:
    engine::Routine Volleys();

    int32_t projectileIndex = -1;
};

}  // namespace Nocthar
