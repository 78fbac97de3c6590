/*
 * Advances the frame clocks and turns scaled time into whole physics steps. Each frame adds its
 * scaled length to an accumulator; the steps are then taken out of it, and the remainder carries
 * over to later frames.
 */
#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// A stalled frame may not trigger an avalanche of physics steps.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 17;
}

void Time::BeginFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    unscaledTime_ += realDelta;
    // Capped before scaling: with the defaults, a 1 s frame at time scale 2 advances game time by
    // about 0.67 s, while unscaled time gains the full second.
    const double capped = std::min(realDelta, static_cast<double>(maximumDeltaTime_));
    deltaTime_ = static_cast<float>(capped * timeScale_);
    time_ += static_cast<double>(deltaTime_);
    fixedAccumulator_ += static_cast<double>(deltaTime_);
}

int Time::TakeFixedSteps() {
    if (timeScale_ <= 0) return 0;
    // A tiny tolerance keeps 0.1 s of 0.02 s steps at exactly five despite rounding.
    const double steps = std::floor(fixedAccumulator_ / fixedDeltaTime_ + 1e-9);
    int n = static_cast<int>(std::max(0.0, steps));
    // Subtracts the full count before the limit below, so steps over 17 are dropped, not owed to
    // the next frame.
    fixedAccumulator_ -= n * static_cast<double>(fixedDeltaTime_);
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    if (n > MAX_FIXED_STEPS_PER_FRAME) {
        n = MAX_FIXED_STEPS_PER_FRAME;
    }
    return n;
}

bool Time::SetFixedDeltaTime(float seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0) || !std::isfinite(seconds)) return false;
    fixedDeltaTime_ = seconds;
    return true;
}

bool Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return false;
    maximumDeltaTime_ = seconds;
    return true;
}

void Time::Reset() {
    timeScale_ = 1;
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    time_ = 0;
    unscaledTime_ = 0;
    fixedAccumulator_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
    fixedDeltaTime_ = FIXED_DELTA_TIME;
    maximumDeltaTime_ = MAXIMUM_DELTA_TIME;
}

}  // namespace engine
