/*
 * Writes fixed values into the engine's global settings, one group per switch, when created on
 * Android. Nothing is remembered from before, so ResetOptimizations writes constants of its own
 * instead of restoring. The settings are shared with AndroidPerformanceOptimizer, which also
 * writes the audio sample rate and the target frame rate; where both run, the later write wins.
 */
#include "game/device/EngineSettingsOptimizer.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/settings/EngineSettings.hpp"

namespace Nocthar {

using engine::EngineSetting;
using engine::EngineSettings;

ENGINE_REGISTER_COMPONENT(EngineSettingsOptimizer);

namespace {
const char* BoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

void EngineSettingsOptimizer::OnCreate() {
    if (enableSettingsOptimization && engine::DeviceInfo::Facts().IsAndroid()) OptimizeEngineSettings();
}

void EngineSettingsOptimizer::OptimizeEngineSettings() {
    if (optimizePhysics) OptimizePhysicsSettings();
    if (optimizeAudio) OptimizeAudioSettings();
    if (optimizeInput) OptimizeInputSettings();
    if (optimizeTime) OptimizeTimeSettings();
    engine::Log::Info("Engine settings optimized for Android");
}

void EngineSettingsOptimizer::OptimizePhysicsSettings() {
    // A step of 0.02 s is 50 physics steps a second.
    EngineSettings::Set(EngineSetting::FixedDeltaTime, 0.02);
    EngineSettings::Set(EngineSetting::SolverIterations, 6);
    EngineSettings::Set(EngineSetting::SolverVelocityIterations, 1);
    EngineSettings::Set(EngineSetting::QueriesHitTriggers, false);
    EngineSettings::Set(EngineSetting::QueriesHitBackfaces, false);
    EngineSettings::Set(EngineSetting::DefaultContactOffset, 0.01);
    EngineSettings::Set(EngineSetting::SleepThreshold, 0.005);
    EngineSettings::Set(EngineSetting::AutoSimulation, true);
    EngineSettings::Set(EngineSetting::AutoSyncTransforms, false);
}

// The sample rate and buffer size are given both in the configuration and through their own
// setters, so a change must be made in both places.
void EngineSettingsOptimizer::OptimizeAudioSettings() {
    engine::AudioConfiguration audio = engine::AudioSettings::GetConfiguration();
    audio.speakerMode = engine::SpeakerMode::Stereo;
    audio.dspBufferSize = 256;
    audio.sampleRate = 22050;
    EngineSettings::ResetAudioConfiguration(audio);
    EngineSettings::SetOutputSampleRate(22050);
    EngineSettings::SetDspBufferSize(256, 4);
}

void EngineSettingsOptimizer::OptimizeInputSettings() { EngineSettings::Set(EngineSetting::TouchAsMouse, true); }

void EngineSettingsOptimizer::OptimizeTimeSettings() {
    // Five fixed steps of 0.02 s.
    EngineSettings::Set(EngineSetting::MaximumDeltaTime, 0.1);
    EngineSettings::Set(EngineSetting::TimeScale, 1.0);
    EngineSettings::Set(EngineSetting::TargetFrameRate, 60);
}

// Reports the switches, not what was applied: on another platform it still says True for each
// group that is switched on.
std::string EngineSettingsOptimizer::GetOptimizationStatus() const {
    return std::string("Physics: ") + BoolText(optimizePhysics) + ", Audio: " + BoolText(optimizeAudio) +
           ", Input: " + BoolText(optimizeInput) + ", Time: " + BoolText(optimizeTime);
}

// Ignores the switches and covers only part of what was set: touch input, the time scale and the
// other physics values stay, as does the buffer size, which comes back with the configuration read
// here.
void EngineSettingsOptimizer::ResetOptimizations() {
    EngineSettings::Set(EngineSetting::FixedDeltaTime, 0.02);
    EngineSettings::Set(EngineSetting::SolverIterations, 6);
    EngineSettings::Set(EngineSetting::SolverVelocityIterations, 1);
    engine::AudioConfiguration audio = engine::AudioSettings::GetConfiguration();
    audio.speakerMode = engine::SpeakerMode::Stereo;
    audio.sampleRate = 44100;
    EngineSettings::ResetAudioConfiguration(audio);
    EngineSettings::Set(EngineSetting::MaximumDeltaTime, 0.33);
    EngineSettings::Set(EngineSetting::TargetFrameRate, -1);
}

void EngineSettingsOptimizer::Reflect(engine::Reflector& r) {
    r("enableSettingsOptimization", enableSettingsOptimization);
    r("optimizePhysics", optimizePhysics);
    r("optimizeAudio", optimizeAudio);
    r("optimizeInput", optimizeInput);
    r("optimizeTime", optimizeTime);
}

}  // namespace Nocthar
