/*
 * Checks frame pacing against a clock that the tests move by hand, so periods come out exact and
 * no real time is spent waiting. The fake clock gives the limiter its two functions, one to read
 * the time and one to sleep until a time. The loop helper adds each frame's work to the clock and
 * calls EndFrame, whose sleeps move the clock further. The recorded start times then show the
 * periods. Limiter and clock keep their state from one loop to the next, so some tests run a loop
 * only to prepare the following one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/core/FrameLimiter.hpp"

using namespace engine;
using namespace std::chrono_literals;
using Clock = FrameLimiter::Clock;

namespace {

// A clock that moves only when the loop works or sleeps; a sleep may overshoot.
struct FakeClock {
    Clock::time_point now{};
    std::chrono::microseconds overshoot{0};
    std::vector<Clock::time_point> sleeps;

    // Both functions hold a pointer to this clock, so it must stay in place and outlive the
    // limiter.
    FrameLimiter Limiter() {
        return FrameLimiter({[this] { return now; },
                             [this](Clock::time_point t) {
                                 sleeps.push_back(t);
                                 // A time already reached leaves the clock where it is, without
                                 // overshoot, so the clock never runs backwards.
                                 if (t > now) now = t + overshoot;
                             }});
    }
};

// Runs frames the way the application's loop does and returns their start times.
std::vector<Clock::time_point> RunLoop(FrameLimiter& limiter, FakeClock& clock, int frames, std::chrono::microseconds work,
                                       bool presented) {
    std::vector<Clock::time_point> starts;
    for (int i = 0; i < frames; ++i) {
        // Taken before the work, so the distance between two starts is work plus wait, the full
        // period.
        const auto start = clock.now;
        starts.push_back(start);
        clock.now += work;
        limiter.EndFrame(start, presented);
    }
    return starts;
}

double SecondsBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

TEST(FrameLimiterTest, HoldsTheTargetOnAverageDespiteLateWakeUps) {
    struct Case {
        int target;
        std::chrono::microseconds work, overshoot;
    };
    for (const Case c : {Case{30, 5000us, 0us}, Case{30, 5000us, 900us}, Case{60, 2000us, 1500us}, Case{144, 100us, 300us}}) {
        FakeClock clock;
        clock.overshoot = c.overshoot;
        FrameLimiter limiter = clock.Limiter();
        limiter.SetTargetFrameRate(c.target);
        // One start more than there are periods: at 30 fps, 301 starts enclose 300 periods of 1/30
        // s, which is 10 s. If each late wake-up of 900 us were carried along, the sum would be
        // 0.27 s too long, far outside the tolerance.
        const auto starts = RunLoop(limiter, clock, c.target * 10 + 1, c.work, true);
        // 10 seconds' worth of periods, within one overshoot.
        EXPECT_NEAR(SecondsBetween(starts.front(), starts.back()), 10.0, 0.002) << c.target << " fps";
    }
}

TEST(FrameLimiterTest, SlowFramesAreNotFollowedByABurst) {
    FakeClock clock;
    FrameLimiter limiter = clock.Limiter();
    limiter.SetTargetFrameRate(30);
    RunLoop(limiter, clock, 3, 1000us, true);
    // One frame of half a second, then quick frames again.
    const auto slowStart = clock.now;
    // Half a second is 15 periods at 30 fps. A limiter that tried to catch up would let the next
    // frames through 1 ms apart.
    clock.now += 500ms;
    limiter.EndFrame(slowStart, true);
    const auto after = RunLoop(limiter, clock, 4, 1000us, true);
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_NEAR(SecondsBetween(after[i - 1], after[i]), 1.0 / 30, 1e-6) << "frame " << i << " after the slow one";
}

TEST(FrameLimiterTest, WithoutATargetVerticalSyncPacesOrTheLoopHoldsSixty) {
    FakeClock clock;
    FrameLimiter limiter = clock.Limiter();
    EXPECT_EQ(limiter.TargetFrameRate(), -1);
    // A frame presented with vertical sync: the display paced it, nothing waits.
    RunLoop(limiter, clock, 5, 1000us, true);
    EXPECT_TRUE(clock.sleeps.empty());
    // Not presented (no window), or vertical sync off: held near 60.
    const auto headless = RunLoop(limiter, clock, 61, 1000us, false);
    // 61 starts enclose 60 periods, so one second in all.
    EXPECT_NEAR(SecondsBetween(headless.front(), headless.back()), 1.0, 1e-6);
    // From here on, presenting a frame no longer counts as pacing, so the fallback holds even with
    // presented set to true.
    limiter.SetPresentWaitsForDisplay(false);
    const auto noVSync = RunLoop(limiter, clock, 61, 1000us, true);
    EXPECT_NEAR(SecondsBetween(noVSync.front(), noVSync.back()), 1.0, 1e-6);
}

TEST(FrameLimiterTest, ATargetChangeTakesEffectAtTheNextFrame) {
    FakeClock clock;
    FrameLimiter limiter = clock.Limiter();
    limiter.SetTargetFrameRate(60);
    RunLoop(limiter, clock, 10, 1000us, true);
    // The ten frames before were scheduled with the 60 fps period; none of that schedule may
    // shorten the first period at 30.
    limiter.SetTargetFrameRate(30);
    const auto starts = RunLoop(limiter, clock, 4, 1000us, true);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(SecondsBetween(starts[i - 1], starts[i]), 1.0 / 30, 1e-6);
    limiter.SetTargetFrameRate(0);  // 0 and below: no target
    EXPECT_EQ(limiter.TargetFrameRate(), -1);
    // Forgets the sleeps of the earlier loops, so the check below sees only the frames without a
    // target.
    clock.sleeps.clear();
    RunLoop(limiter, clock, 3, 1000us, true);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FrameLimiterTest, AFrameLongerThanThePeriodDoesNotWait) {
    FakeClock clock;
    FrameLimiter limiter = clock.Limiter();
    limiter.SetTargetFrameRate(60);
    // 40 ms of work is well over the 16.7 ms period, so the starts lie exactly the work apart.
    const auto starts = RunLoop(limiter, clock, 5, 40000us, true);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(SecondsBetween(starts[i - 1], starts[i]), 0.040, 1e-6);
}
