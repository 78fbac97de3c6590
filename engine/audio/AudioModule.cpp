// Audio's place in the frame loop: voices advance with the frame's real time; a reset
// stops every voice, closes the device and restores the global volume.
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Time.hpp"

namespace engine {

class AudioModule : public EngineModule {
public:
    void BeginFrame() override { AudioSystem::Update(Time::UnscaledDeltaTime()); }
    void Reset() override { AudioSystem::Reset(); }
};

namespace {
AudioModule module;
const bool registered = [] {
    Application::AddModule(&module, ModuleSlot::Audio);
    return true;
}();
}  // namespace

}  // namespace engine
