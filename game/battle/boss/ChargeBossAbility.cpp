/*
 * Runs the boss's charge as one routine: aim, blink, dash, brake. Activate sets active and waits
 * for ChargeAttack, whose charging flag closes PushesBoss, so the base's physics step does not
 * walk the boss meanwhile. Init hides the indicator bar, which is shown only from the charge-up to
 * the start of the dash.
 */
#include "game/battle/boss/ChargeBossAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/monsters/BossMonster.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ChargeBossAbility);

void ChargeBossAbility::Init(BossMonster* owner, EntityManager* manager, Character* player) {
    BossAbility::Init(owner, manager, player);
    // Hidden until the first charge-up shows it.
    if (chargeIndicator) chargeIndicator->SetEnabled(false);
}

float ChargeBossAbility::Score() {
    const float d = DistanceToPlayer();
    // Rises from 0 toward 1 with distance: 0.5 at one unit, 0.9 at nine.
    return d / (d + 1);
}

engine::Routine ChargeBossAbility::Activate() {
    active = true;
    co_await StartRoutine(ChargeAttack());
}

void ChargeBossAbility::SetIndicatorColor(engine::Color color) {
    if (chargeIndicator) chargeIndicator->SetColor(color);
}

engine::Routine ChargeBossAbility::ChargeAttack() {
    if (!monster) co_return;
    const auto bossPosition = [this] { return monster->GetTransform()->Position().XY(); };
    const auto playerPosition = [this, bossPosition] {
        // Without a player the boss's own position stands in, which makes the aim zero.
        return playerCharacter ? playerCharacter->GetTransform()->Position().XY() : bossPosition();
    };

    float t = 0;
    charging = true;
    SetIndicatorColor(defaultColor);
    if (chargeIndicator) chargeIndicator->SetEnabled(true);

    engine::Vector2 aim;
    while (t < chargeUpTime) {
        // The last value written here is also the dash's aim; it is not refreshed during the
        // blinks, so a player who moves then is no longer tracked.
        aim = playerPosition() - bossPosition();
        if (chargeIndicator) {
            engine::Transform* bar = chargeIndicator->GetTransform();
            const float length = t / chargeUpTime * chargeDistance;
            bar->SetLocalScale({length, bar->LocalScale().y, 1});
            bar->SetLocalRotation(engine::Vector2::SignedAngleFromRight(aim));
            // The bar's position lies half its length out along the aim. With a chargeUpTime of 2
            // and a chargeDistance of 10, t = 0.5 gives a length of 2.5 and an offset of 1.25.
            bar->SetPosition({bossPosition() + aim.Normalized() * (length * 0.5f), 0});
        }
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }

    const float third = chargeDelay / 3;
    SetIndicatorColor(warningColor);
    co_await engine::WaitForSeconds(third);
    SetIndicatorColor(defaultColor);
    co_await engine::WaitForSeconds(third);
    SetIndicatorColor(warningColor);
    co_await engine::WaitForSeconds(third);

    if (chargeIndicator) chargeIndicator->SetEnabled(false);
    const engine::Vector2 start = bossPosition();
    float travelled = 0;
    t = 0;
    // Progress is the straight distance from the start, not the path length: a chargeDistance of
    // 10 with a cutoff of 0.8 ends the dash at 8 units.
    while (travelled < chargeDistance * chargeCutoff && t < DASH_FAILSAFE_SECONDS) {
        monster->Move(aim * chargeSpeed, engine::Time::DeltaTime());
        travelled = engine::Vector2::Distance(start, bossPosition());
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }

    engine::Rigidbody2D* body = monster->Body();
    const float brake = chargeSpeed * 0.5f;
    // The drag is multiplied and later divided by the same stored factor, which brings it back: a
    // chargeSpeed of 6 takes a drag of 1 to 3 and back to 1.
    if (body) body->SetLinearDrag(body->LinearDrag() * brake);
    co_await engine::WaitForSeconds(chargeCooldown);
    if (body) body->SetLinearDrag(body->LinearDrag() / brake);
    // Reopens PushesBoss, so the boss walks again for as long as the ability stays active.
    charging = false;
}

void ChargeBossAbility::Reflect(engine::Reflector& r) {
    r("chargeIndicator", chargeIndicator);
    r("defaultColor", defaultColor);
    r("warningColor", warningColor);
    r("chargeUpTime", chargeUpTime);
    r("chargeDelay", chargeDelay);
    r("chargeCooldown", chargeCooldown);
    r("chargeDistance", chargeDistance);
    r("chargeSpeed", chargeSpeed);
    r("chargeCutoff", chargeCutoff);
}

}  // namespace Nocthar
