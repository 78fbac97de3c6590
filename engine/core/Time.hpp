#pragma once
// The frame clocks. The application advances them once per frame; everything reads them.
#include <cstdint>

namespace engine {

class Time {
public:
    // The defaults of the fixed step and of the longest frame; engine settings may
    // change both at run time.
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    // The longest scaled frame: a slow frame is cut to this before scaling.
    static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Scaled frame time; during a physics step it is the fixed step.
    static float DeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    static float FixedDeltaTime() { return fixedDeltaTime_; }
    static float MaximumDeltaTime() { return maximumDeltaTime_; }
    // False (nothing changed) for a value that is not a positive finite number.
    static bool SetFixedDeltaTime(float seconds);
    static bool SetMaximumDeltaTime(float seconds);
    // Scaled seconds since the application started; a scene load does not reset it.
    static float GameTime() { return static_cast<float>(time_); }
    static double GameTimeExact() { return time_; }
    static float UnscaledTime() { return static_cast<float>(unscaledTime_); }
    static double UnscaledTimeExact() { return unscaledTime_; }
    static int64_t FrameCount() { return frameCount_; }
    static bool InFixedStep() { return inFixedStep_; }

    // Application only.
    static void BeginFrame(double realDelta);
    static int TakeFixedSteps();
    static void SetInFixedStep(bool v) { inFixedStep_ = v; }
    static void Reset();

private:
    static inline float timeScale_ = 1;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double fixedAccumulator_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
    static inline float fixedDeltaTime_ = FIXED_DELTA_TIME;
    static inline float maximumDeltaTime_ = MAXIMUM_DELTA_TIME;
};

}  // namespace engine
