#pragma once
// Paces the windowed loop. With a frame-rate target above 0 the frames start at most
// that often: each frame's planned start is the last one's plus the period, so a late
// wake-up is made good by the next shorter wait and the average holds the target; a
// frame that ran late by a whole period or more starts a new schedule instead of
// rushing to catch up. Without a target (-1, the platform's default) a frame presented
// with vertical sync is paced by the display and nothing waits; otherwise the loop is
// held near 60 frames a second, so that it never spins.
//
// The clock is injected, so that tests can drive the pacing without real time.
#include <chrono>
#include <functional>
#include <optional>

namespace engine {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int FALLBACK_FRAME_RATE = 60;

    struct Timing {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };

    FrameLimiter();
    explicit FrameLimiter(Timing timing) : timing_(std::move(timing)) {}

    // The limiter of the application's loop.
    static FrameLimiter& Shared();

    int TargetFrameRate() const { return target_; }
    // 0 or less: no target of its own.
    void SetTargetFrameRate(int framesPerSecond);
    // Whether presenting waits for the display (vertical sync on).
    bool PresentWaitsForDisplay() const { return presentWaits_; }
    void SetPresentWaitsForDisplay(bool waits) { presentWaits_ = waits; }

    // Called when a frame that started at frameStart is done; presented: a window
    // presented it. Returns the planned start of the next frame when it waited.
    std::optional<Clock::time_point> EndFrame(Clock::time_point frameStart, bool presented);

    // Target -1, vertical sync assumed on, no schedule.
    void Reset();

private:
    Timing timing_;
    int target_ = -1;
    bool presentWaits_ = true;
    std::optional<Clock::time_point> planned_;  // the planned start of the frame now running
};

}  // namespace engine
