#pragma once
// The charge: a bar grows from the boss toward the player over chargeUpTime (re-aimed
// every frame), blinks warning, default, warning for a third of chargeDelay each, then
// the boss dashes along the last aim until it has covered chargeCutoff of
// chargeDistance or two seconds have passed, and coasts under a heavy drag for
// chargeCooldown. The dash pushes by the aim's offset itself, not its direction, so
// it hits harder the farther the player stood. The ability does not walk while it
// charges. Likelier the farther the player is.
#include "engine/core/Math.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/boss/BossAbility.hpp"

namespace Nocthar {

class ChargeBossAbility : public BossAbility {
public:
    // The dash ends after this long even when the boss is blocked.
    static constexpr float DASH_FAILSAFE_SECONDS = 2;

    void Init(BossMonster* monster, EntityManager* entityManager, Character* playerCharacter) override;
    engine::Routine Activate() override;
    float Score() override;

    bool Charging() const { return charging; }

    void Reflect(engine::Reflector& r) override;

    engine::SpriteRenderer* chargeIndicator = nullptr;
    engine::Color defaultColor;
    engine::Color warningColor;
    float chargeUpTime = 0;
    float chargeDelay = 0;
    float chargeCooldown = 0;
    float chargeDistance = 0;
    float chargeSpeed = 0;
    float chargeCutoff = 0.8f;

protected:
    bool PushesBoss() const override { return active && !charging; }

private:
    engine::Routine ChargeAttack();
    void SetIndicatorColor(engine::Color color);

    bool charging = false;
};

}  // namespace Nocthar
