#pragma once
// Tunes the engine for Android devices: at creation it sets the frame rate, vertical
// sync and upload settings, classifies the device as low-end or not and applies the
// matching rendering, texture-streaming and audio settings; from its first enabling a
// routine checks the frame rate every 5 seconds and steps a few rendering settings
// down or up; and every gcInterval seconds it collects garbage. Only on Android.
#include <string>

#include "engine/core/Component.hpp"

namespace Nocthar {

class AndroidPerformanceOptimizer : public engine::Component {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    std::string GetPerformanceStatus() const;
    void ForceGarbageCollection();
    void ResetOptimizations();

    bool enableOptimization = true;
    int targetFPS = 60;
    bool enableVSync = false;
    bool enableMultithreadedRendering = true;
    bool enableAdaptiveQuality = true;
    bool optimizeShadows = true;
    bool optimizeTextures = true;
    bool optimizeParticles = true;
    bool optimizeLOD = true;
    bool enableGarbageCollection = true;
    float gcInterval = 30;
    float gcTimer = 0;
    bool isLowEndDevice = false;

    static constexpr float MONITOR_INTERVAL = 5;

private:
    bool Active() const;
    void InitializeOptimizations();
    void DetectDevicePerformance();
    void ApplyRenderingOptimizations();
    void ApplyMemoryOptimizations();
    void ApplyAggressiveOptimizations();
    void ApplyQualityIncrease();
    engine::Routine MonitorPerformance();

    bool monitoring_ = false;
};

}  // namespace Nocthar
