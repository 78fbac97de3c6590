#pragma once
// The process-wide engine settings that the game writes by name. Some act on this
// engine (the frame loop, the clocks, touch input); the rest are kept and recorded
// only: they steer features a 2D engine of this kind does not have (shadows, mipmaps,
// levels of detail, reflection probes, the 3D physics solver). See EngineSettings.
namespace engine {

enum class EngineSetting : int {
    // Acting on the engine.
    TargetFrameRate,   // frames a second; -1 the platform's default
    VSyncCount,        // 0 off, 1 every display refresh
    MaximumDeltaTime,  // seconds: the longest frame the clocks take
    FixedDeltaTime,    // seconds: the fixed physics step
    TimeScale,
    TouchAsMouse,  // the first touch also acts as the mouse
    // Recorded only.
    QualityLevel,
    ShadowDistance,
    ShadowResolution,  // a ShadowResolution
    ShadowCascades,
    ShadowProjection,  // a ShadowProjection
    GlobalTextureMipmapLimit,
    AntiAliasing,  // samples
    LodBias,
    MaximumLodLevel,
    ParticleRaycastBudget,
    SoftParticles,
    RealtimeReflectionProbes,
    BillboardsFaceCameraPosition,
    ResolutionScalingFixedDpiFactor,
    AsyncUploadBufferSize,  // megabytes
    AsyncUploadTimeSlice,   // milliseconds
    StreamingMipmapsActive,
    StreamingMipmapsMaxLevelReduction,
    StreamingMipmapsMaxFileIoRequests,
    SolverIterations,
    SolverVelocityIterations,
    QueriesHitTriggers,
    QueriesHitBackfaces,
    DefaultContactOffset,
    SleepThreshold,
    AutoSimulation,
    AutoSyncTransforms,
    Count
};
constexpr int ENGINE_SETTING_COUNT = static_cast<int>(EngineSetting::Count);

enum class ShadowResolution : int { Low, Medium, High, VeryHigh };
enum class ShadowProjection : int { CloseFit, StableFit };

}  // namespace engine
