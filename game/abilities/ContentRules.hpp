#pragma once
// Rules that ability content must keep, checked when a template is read, and the
// repeating-timer arithmetic that relies on them.
#include <cmath>
#include <string>

#include "engine/core/Reflect.hpp"
#include "game/abilities/values/UpgradeableFloat.hpp"

namespace Nocthar::ContentRules {

// A period (a cooldown, a fire rate's interval) must stay above 0 through all of its
// steps: a float step multiplies by 1 + step, so a step of -1 or less ends at 0 or below,
// and a timer wrapping by a period of 0 never stops firing.
inline void RequirePositivePeriod(engine::Reflector& r, const std::string& field, const UpgradeableFloat& period) {
    if (!(period.Value() > 0)) {
        r.Fail((field + ".value").c_str(), "must be above 0, got " + std::to_string(period.Value()));
        return;
    }
    for (size_t i = 0; i < period.Upgrades().size(); ++i)
        if (!(period.Upgrades()[i] > -1))
            r.Fail((field + ".upgrades[" + std::to_string(i) + "]").c_str(),
                   "must be above -1 (a period must stay above 0), got " + std::to_string(period.Upgrades()[i]));
}

// The timer's remainder by its period, kept in [0, period].
inline float WrapByPeriod(float timer, float period) {
    float rest = std::fmod(timer, period);
    if (rest < 0) rest += period;
    return rest;
}

}  // namespace Nocthar::ContentRules
