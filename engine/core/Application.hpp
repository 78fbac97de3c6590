#pragma once
// The frame loop. Every frame, in this order:
//   1. modules poll window and input events;
//   2. components enabled since the last frame start; then the fixed steps (none at
//      time scale 0): each runs the physics-step hooks, then the modules' world step
//      (which steps the world, copies bodies to transforms and dispatches contacts);
//   3. per-frame hooks; 4. routines; 5. late per-frame hooks;
//   6. deferred destruction, then a requested scene load;
//   7. modules render and present.
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// The engine's subsystems plug into the loop through this.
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

struct ApplicationOptions {
    bool headless = true;
    // Headless runs advance by this many seconds a frame, so that they repeat exactly.
    double frameLength = 1.0 / 60.0;
    int64_t frames = -1;  // -1: until quit
    std::optional<uint64_t> seed;
};

class Application {
public:
    // Modules run in ascending order.
    static void AddModule(EngineModule* module, int order);
    static void RemoveModule(EngineModule* module);

    static void Configure(const ApplicationOptions& options);
    static const ApplicationOptions& Options();
    static bool IsHeadless();
    // The game's version text ("0.1.0"), from the build.
    static const char* Version();

    // One frame of realDelta seconds; true when a module presented it.
    static bool RunFrame(double realDelta);
    // Frames at the configured frame length (tests and headless runs).
    static void RunFrames(int64_t count);
    // The loop: headless with the fixed frame length, else real time.
    static int Run();
    static void Quit();
    static bool QuitRequested();

    // Destroys every object and routine and resets the clocks (tests, shutdown).
    static void Reset();
};

}  // namespace engine
