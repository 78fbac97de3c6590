#pragma once
// The cooldown loop every weapon runs once a frame.
#include "game/abilities/ContentRules.hpp"

namespace Nocthar::AttackClock {

// True when the weapon attacks this frame. The clock wraps by the period, so a frame
// longer than the period attacks once and loses the surplus periods. A frame of no game
// time (the level-up dialog holds the field still) attacks only for the first attack of
// a weapon just taken (firstAttackDue, set when it is taken): a cooldown lowered below
// the clock by a pick in that dialog waits for time to run again.
inline bool Step(float& timeSinceLastAttack, float period, float dt, bool& firstAttackDue) {
    // Refused at load; a period that still reaches 0 would attack every frame.
    if (!(period > 0)) return false;
    if (!(dt > 0) && !firstAttackDue) return false;
    const float t = timeSinceLastAttack + dt;
    timeSinceLastAttack = t;
    if (t < period) return false;
    timeSinceLastAttack = ContentRules::WrapByPeriod(t, period);
    firstAttackDue = false;
    return true;
}

}  // namespace Nocthar::AttackClock
