#pragma once
// The engine's process-wide settings, with every write recorded (name, value, frame,
// and whether it was taken), so that a run or a test can see what the game asked for.
// Writes that act on this engine apply at once:
//   TargetFrameRate   the windowed loop's frame limiter
//   VSyncCount        the window's vertical sync, changed while it is open
//   MaximumDeltaTime, FixedDeltaTime, TimeScale   the clocks (Time)
//   TouchAsMouse      Input::SetSimulateMouseWithTouches
//   the audio configuration                      reopens the audio device
// Every other setting is kept and recorded only. A value outside a setting's range is
// refused: logged, recorded as not taken, and the setting keeps its value. Settings
// stay in force across scene loads.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSettings.hpp"
#include "engine/settings/EngineSetting.hpp"

namespace engine {

struct SettingWrite {
    std::string name;   // "targetFrameRate", "audioConfiguration" ...
    std::string value;  // as text: "30", "0.1", "true", "Low", "Stereo 22050 Hz ..."
    double number = 0;  // the value written (0 for the audio configuration)
    bool taken = true;
    int64_t frame = 0;
};

class EngineSettings {
public:
    static constexpr int QUALITY_LEVEL_COUNT = 3;

    static const char* Name(EngineSetting setting);
    // True for the settings that act on this engine (the rest are recorded only).
    static bool HasEffect(EngineSetting setting);

    // The value in force; for settings that act on the engine, the engine's own value.
    static double Get(EngineSetting setting);
    static int GetInt(EngineSetting setting);
    static bool GetBool(EngineSetting setting) { return Get(setting) != 0; }
    // False when refused.
    static bool Set(EngineSetting setting, double value);
    static bool Set(EngineSetting setting, bool value) { return Set(setting, value ? 1.0 : 0.0); }
    static bool Set(EngineSetting setting, int value) { return Set(setting, static_cast<double>(value)); }
    static bool Set(EngineSetting setting, ShadowResolution value) { return Set(setting, static_cast<int>(value)); }
    static bool Set(EngineSetting setting, ShadowProjection value) { return Set(setting, static_cast<int>(value)); }

    // The quality level, with or without its expensive changes (recorded as a second
    // write, "applyExpensiveChanges").
    static bool SetQualityLevel(int level, bool applyExpensiveChanges);

    // The audio configuration; each write reopens the audio device.
    static bool ResetAudioConfiguration(const AudioConfiguration& config);
    static bool SetOutputSampleRate(int rate);
    static bool SetDspBufferSize(int bufferLength, int numBuffers);

    static const std::vector<SettingWrite>& Writes();
    // The writes of one setting by name, oldest first.
    static std::vector<SettingWrite> WritesOf(const std::string& name);
    static void ClearWrites();

    // Every setting back to its default, no writes (fresh-process state).
    static void Reset();
};

}  // namespace engine
