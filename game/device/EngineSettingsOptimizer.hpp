#pragma once
// Sets the physics, audio, touch-input and time settings for Android once, when
// created. The 3D physics switches it writes have no effect on this game's 2D bodies.
#include <string>

#include "engine/core/Component.hpp"

namespace Nocthar {

class EngineSettingsOptimizer : public engine::Component {
public:
    void OnCreate() override;
    void Reflect(engine::Reflector& r) override;

    std::string GetOptimizationStatus() const;
    void ResetOptimizations();

    bool enableSettingsOptimization = true;
    bool optimizePhysics = true;
    bool optimizeAudio = true;
    bool optimizeInput = true;
    bool optimizeTime = true;

private:
    void OptimizeEngineSettings();
    void OptimizePhysicsSettings();
    void OptimizeAudioSettings();
    void OptimizeInputSettings();
    void OptimizeTimeSettings();
};

}  // namespace Nocthar
