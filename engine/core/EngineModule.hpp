#pragma once
// The engine's subsystems plug into the frame loop as modules, and this is the list of
// them in the order the loop runs them: each frame's BeginFrame, PhysicsStep, EndFrame
// and Render go down it, and so does Application::Reset. Each module registers under
// its own entry (Application::AddModule), so this list is the one place that says
// which module comes before which. A new module is one new entry where it belongs.
//
// Game code has no entry: a game singleton that must forget its instance on a reset
// uses Application::AddResetHook.
#include <cstddef>
#include <cstdint>

namespace engine {

enum class ModuleSlot : uint8_t {
    Window,         // render/Graphics: pumps SDL's events first; quit and resize
    EngineSettings, // settings: vertical sync for a window opened since the last frame
    Input,          // input/InputModule: the frame's keys, pointers and gamepads
    Localization,   // localization: completes a locale change begun last frame
    Net,            // net: finished exchanges, before anything that reads them this frame
    Audio,          // audio: voices advance by the frame's real time
    PointerEvents,  // ui/EventSystem: presses and clicks, from the input just taken
    Physics,        // physics/PhysicsWorld: the world step of every fixed step
    Config,         // storage/Config: settings (reset only)
    PlayerPrefs,    // storage/PlayerPrefs: preferences (reset only)
    Device,         // device/DeviceInfo: the device identifier (reset only)
    Count
};

constexpr size_t MODULE_SLOT_COUNT = static_cast<size_t>(ModuleSlot::Count);

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void EndFrame() {}
    // Returns true when it presented a frame (and so paced the loop).
    virtual bool Render() { return false; }
    virtual bool WantsQuit() const { return false; }
    // Back to the state of a fresh process (tests).
    virtual void Reset() {}
};

}  // namespace engine
