/*
 * Paces frames by keeping a planned start: EndFrame takes the finished frame's start, works out
 * the next one and sleeps until it. A changed target or a Reset drops the plan, so the next timed
 * frame begins a new schedule.
 */
#include "engine/core/FrameLimiter.hpp"

#include <thread>

namespace engine {

FrameLimiter::FrameLimiter()
    : timing_{[] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }} {}

FrameLimiter& FrameLimiter::Shared() {
    static FrameLimiter limiter;
    return limiter;
}

void FrameLimiter::SetTargetFrameRate(int framesPerSecond) {
    const int next = framesPerSecond > 0 ? framesPerSecond : -1;
    if (next != target_) planned_.reset();
    target_ = next;
}

std::optional<FrameLimiter::Clock::time_point> FrameLimiter::EndFrame(Clock::time_point frameStart, bool presented) {
    int rate = target_;
    if (rate <= 0) {
        if (presented && presentWaits_) {
            planned_.reset();
            return std::nullopt;
        }
        rate = FALLBACK_FRAME_RATE;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // On schedule (up to a period late): the next slot follows this one's; else this
    // frame begins a new schedule.
    Clock::time_point start = frameStart;
    // At 50 frames a second with a plan of 100 ms, a start at 103 gives 120, not 123; a start at
    // 125 gives 145.
    if (planned_ && frameStart >= *planned_ - period && frameStart < *planned_ + period) start = *planned_;
    const Clock::time_point next = start + period;
    planned_ = next;
    if (timing_.now() < next) timing_.sleepUntil(next);
    return next;
}

// The injected timing stays in place.
void FrameLimiter::Reset() {
    target_ = -1;
    presentWaits_ = true;
    planned_.reset();
}

}  // namespace engine
