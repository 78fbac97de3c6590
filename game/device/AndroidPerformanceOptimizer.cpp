/*
 * Writes engine-wide settings in two stages. Creation classifies the device and sets a starting
 * level from that class; afterwards a routine samples the frame rate and moves some of the same
 * settings. The steps read the current values back from EngineSettings rather than from fields
 * here, so they continue from whatever was written last, by any component. isLowEndDevice links
 * the stages: it picks the starting values and later bars any step up. Garbage collection runs
 * separately, on a timer in OnUpdate.
 */
#include "game/device/AndroidPerformanceOptimizer.hpp"

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/localization/CultureInfo.hpp"
#include "engine/settings/EngineSettings.hpp"
#include "engine/settings/Memory.hpp"

namespace Nocthar {

using engine::EngineSetting;
using engine::EngineSettings;

ENGINE_REGISTER_COMPONENT(AndroidPerformanceOptimizer);

namespace {
const char* BoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

bool AndroidPerformanceOptimizer::Active() const { return enableOptimization && engine::DeviceInfo::Facts().IsAndroid(); }

void AndroidPerformanceOptimizer::OnCreate() {
    if (Active()) InitializeOptimizations();
}

// monitoring_ is set once and not cleared, so a component starts at most one monitoring loop
// however often it is enabled.
void AndroidPerformanceOptimizer::OnEnable() {
    if (monitoring_ || !Active()) return;
    monitoring_ = true;
    StartRoutine(MonitorPerformance());
}

// The timer stands still while collection is switched off. It restarts from 0 rather than carrying
// the excess over, so each interval is at least gcInterval long.
void AndroidPerformanceOptimizer::OnUpdate() {
    if (!Active() || !enableGarbageCollection) return;
    gcTimer += engine::Time::DeltaTime();
    if (gcTimer >= gcInterval) {
        engine::Memory::Collect();
        gcTimer = 0;
    }
}

void AndroidPerformanceOptimizer::InitializeOptimizations() {
    EngineSettings::Set(EngineSetting::TargetFrameRate, targetFPS);
    EngineSettings::Set(EngineSetting::VSyncCount, enableVSync ? 1 : 0);
    if (enableMultithreadedRendering) {
        EngineSettings::Set(EngineSetting::AsyncUploadBufferSize, 4);
        EngineSettings::Set(EngineSetting::AsyncUploadTimeSlice, 2);
    }
    // Must come before the two Apply calls, which both read isLowEndDevice.
    DetectDevicePerformance();
    ApplyRenderingOptimizations();
    ApplyMemoryOptimizations();
    engine::Log::Info("Android performance optimizations initialized");
}

void AndroidPerformanceOptimizer::DetectDevicePerformance() {
    const engine::DeviceFacts& d = engine::DeviceInfo::Facts();
    const int cpu = d.ProcessorCount(), ram = d.SystemMemorySize(), vram = d.GraphicsMemorySize();
    // One weak figure is enough: 8 processors and 4096 MB of RAM with 512 MB of graphics memory is
    // low-end. The limits themselves are not: 4 processors, 1024 MB and 2048 MB pass.
    isLowEndDevice = cpu < 4 || vram < 1024 || ram < 2048;
    engine::Log::Info("Device Performance: CPU=" + std::to_string(cpu) + ", RAM=" + std::to_string(ram) +
                      "MB, VRAM=" + std::to_string(vram) + "MB, LowEnd=" + BoolText(isLowEndDevice));
}

// Sets the starting values that the monitoring later steps from. Each optimize switch guards its
// own group, and a group switched off keeps the engine's present values.
void AndroidPerformanceOptimizer::ApplyRenderingOptimizations() {
    const bool low = isLowEndDevice;
    if (optimizeShadows) {
        EngineSettings::Set(EngineSetting::ShadowDistance, low ? 10.0 : 20.0);
        EngineSettings::Set(EngineSetting::ShadowResolution, low ? engine::ShadowResolution::Low : engine::ShadowResolution::Medium);
        EngineSettings::Set(EngineSetting::ShadowCascades, low ? 0 : 2);
        EngineSettings::Set(EngineSetting::ShadowProjection,
                            low ? engine::ShadowProjection::CloseFit : engine::ShadowProjection::StableFit);
    }
    if (optimizeTextures) EngineSettings::Set(EngineSetting::GlobalTextureMipmapLimit, low ? 1 : 0);
    if (optimizeParticles) {
        EngineSettings::Set(EngineSetting::ParticleRaycastBudget, low ? 4 : 8);
        EngineSettings::Set(EngineSetting::SoftParticles, !low);
    }
    if (optimizeLOD) {
        EngineSettings::Set(EngineSetting::LodBias, low ? 0.3 : 0.5);
        EngineSettings::Set(EngineSetting::MaximumLodLevel, low ? 0 : 1);
    }
    // These last four have no switch and apply whenever the optimizations run.
    EngineSettings::Set(EngineSetting::AntiAliasing, low ? 0 : 2);
    EngineSettings::Set(EngineSetting::RealtimeReflectionProbes, !low);
    EngineSettings::Set(EngineSetting::BillboardsFaceCameraPosition, !low);
    EngineSettings::Set(EngineSetting::ResolutionScalingFixedDpiFactor, low ? 0.8 : 1.0);
}

void AndroidPerformanceOptimizer::ApplyMemoryOptimizations() {
    const bool low = isLowEndDevice;
    EngineSettings::Set(EngineSetting::StreamingMipmapsActive, true);
    EngineSettings::Set(EngineSetting::StreamingMipmapsMaxLevelReduction, low ? 2 : 1);
    EngineSettings::Set(EngineSetting::StreamingMipmapsMaxFileIoRequests, low ? 2 : 4);
    // Starts from the current configuration so that the fields not changed here keep their values.
    engine::AudioConfiguration audio = engine::AudioSettings::GetConfiguration();
    audio.speakerMode = engine::SpeakerMode::Stereo;
    audio.sampleRate = low ? 22050 : 44100;
    EngineSettings::ResetAudioConfiguration(audio);
}

// Judges one frame every MONITOR_INTERVAL seconds, not an average. With a target of 60, below 42
// steps down and above 54 steps up; the gap between keeps the settings from swinging back and
// forth. A frame of 0.025 s (40 per second) steps down, one of 0.02 s (50) changes nothing.
engine::Routine AndroidPerformanceOptimizer::MonitorPerformance() {
    for (;;) {
        co_await engine::WaitForSeconds(MONITOR_INTERVAL);
        // Read on every pass, so adaptive quality can be switched while the loop runs. Each
        // continue leads back to the wait above, so a skipped pass cannot spin.
        if (!enableAdaptiveQuality) continue;
        const float dt = engine::Time::DeltaTime();
        if (!(dt > 0)) continue;  // a frame without game time has no rate
        const float fps = 1.0f / dt;
        if (fps < 0.7f * static_cast<float>(targetFPS)) {
            ApplyAggressiveOptimizations();
        } else if (fps > 0.9f * static_cast<float>(targetFPS) && !isLowEndDevice) {
            ApplyQualityIncrease();
        }
    }
}

// One step down, with a floor or ceiling on each value so that repeated calls settle: shadow
// distance goes 20, 16, 12.8 and on to 5, the particle budget 8, 6, 4, 2, and the mipmap limit
// rises to 2 at most. Anti-aliasing goes off at the first step.
void AndroidPerformanceOptimizer::ApplyAggressiveOptimizations() {
    engine::Log::Info("Applying aggressive optimizations due to low FPS");
    const auto shadow = static_cast<float>(EngineSettings::Get(EngineSetting::ShadowDistance));
    EngineSettings::Set(EngineSetting::ShadowDistance, static_cast<double>(std::max(shadow * 0.8f, 5.0f)));
    EngineSettings::Set(EngineSetting::GlobalTextureMipmapLimit,
                        std::min(EngineSettings::GetInt(EngineSetting::GlobalTextureMipmapLimit) + 1, 2));
    EngineSettings::Set(EngineSetting::AntiAliasing, 0);
    EngineSettings::Set(EngineSetting::ParticleRaycastBudget,
                        std::max(EngineSettings::GetInt(EngineSetting::ParticleRaycastBudget) - 2, 2));
}

// One step up, which may pass the starting values: shadow distance goes 20, 24, 25 and the
// particle budget 8, 10, 12. It is not the exact inverse of a step down: 20 becomes 16 and then
// 19.2.
void AndroidPerformanceOptimizer::ApplyQualityIncrease() {
    engine::Log::Info("Increasing quality due to good performance");
    const auto shadow = static_cast<float>(EngineSettings::Get(EngineSetting::ShadowDistance));
    EngineSettings::Set(EngineSetting::ShadowDistance, static_cast<double>(std::min(shadow * 1.2f, 25.0f)));
    const int mip = EngineSettings::GetInt(EngineSetting::GlobalTextureMipmapLimit);
    if (mip > 0) EngineSettings::Set(EngineSetting::GlobalTextureMipmapLimit, mip - 1);
    // Only a value of 0 is raised, so another level already set is kept.
    if (EngineSettings::GetInt(EngineSetting::AntiAliasing) == 0) EngineSettings::Set(EngineSetting::AntiAliasing, 2);
    EngineSettings::Set(EngineSetting::ParticleRaycastBudget,
                        std::min(EngineSettings::GetInt(EngineSetting::ParticleRaycastBudget) + 2, 12));
}

// The rate comes from the latest frame alone: 0.016 s reads as 62.5. The number is formatted by
// the current culture, so its decimal mark can vary.
std::string AndroidPerformanceOptimizer::GetPerformanceStatus() const {
    const float fps = 1.0f / engine::Time::DeltaTime();
    return "FPS: " + engine::CultureInfo::Current().FormatFixed(fps, 1) + ", Target: " + std::to_string(targetFPS) +
           ", LowEnd: " + BoolText(isLowEndDevice);
}

void AndroidPerformanceOptimizer::ForceGarbageCollection() {
    // Collect, let finalisers run (none here), collect again.
    engine::Memory::Collect();
    engine::Memory::Collect();
}

// The quality level goes first so that the two values after it stand whatever the level brings.
// targetFPS, isLowEndDevice and a running monitor are left as they are, so later steps start from
// the values set here.
void AndroidPerformanceOptimizer::ResetOptimizations() {
    EngineSettings::SetQualityLevel(1, true);
    EngineSettings::Set(EngineSetting::TargetFrameRate, 60);
    EngineSettings::Set(EngineSetting::VSyncCount, 0);
}

// gcTimer and isLowEndDevice are left out because they are run-time state, not configuration.
void AndroidPerformanceOptimizer::Reflect(engine::Reflector& r) {
    r("enableOptimization", enableOptimization);
    r("targetFPS", targetFPS);
    r("enableVSync", enableVSync);
    r("enableMultithreadedRendering", enableMultithreadedRendering);
    r("enableAdaptiveQuality", enableAdaptiveQuality);
    r("optimizeShadows", optimizeShadows);
    r("optimizeTextures", optimizeTextures);
    r("optimizeParticles", optimizeParticles);
    r("optimizeLOD", optimizeLOD);
    r("enableGarbageCollection", enableGarbageCollection);
    r("gcInterval", gcInterval);
}

}  // namespace Nocthar
