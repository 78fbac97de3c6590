#pragma once
// The frame loop. Every frame, in this order:
//   1. modules poll window and input events;
//   2. components enabled since the last frame start; then the fixed steps (none at
//      time scale 0): each runs the physics-step hooks, then the modules' world step
//      (which steps the world, copies bodies to transforms and dispatches contacts);
//   3. per-frame hooks; 4. routines; 5. late per-frame hooks;
//   6. deferred destruction, then a requested scene load;
//   7. modules render and present.
// Modules take part in the order of the list in EngineModule.hpp.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/EngineModule.hpp"
#include "engine/core/FrameLoad.hpp"

namespace engine {

struct ApplicationOptions {
    bool headless = true;
    // Headless runs advance by this many seconds a frame, so that they repeat exactly.
    double frameLength = 1.0 / 60.0;
    // Developers only: a slow device's frames in a headless run (see FrameLoad).
    FrameLoad frameLoad;
    int64_t frames = -1;  // -1: until quit
    std::optional<uint64_t> seed;
};

class Application {
public:
    // A module takes its entry of the module list; false (with an error logged) when
    // another module holds that entry already.
    static bool AddModule(EngineModule* module, ModuleSlot slot);
    // A module of the program itself (the executable's last-frame capture, a test's
    // probe): it runs after every engine module, in the order added. Game code adds
    // none; its singletons use AddResetHook.
    static void AddProgramModule(EngineModule* module);
    // Takes a module out of the list or the program's modules.
    static void RemoveModule(EngineModule* module);
    // The module in an entry of the list, or null.
    static EngineModule* ModuleAt(ModuleSlot slot);

    // A game singleton that is found or made on first use and outlives scenes (a
    // manager kept across scene loads) registers here how it forgets its instance,
    // typically from a static initialiser. Every Reset runs the hooks after the
    // modules' resets; a hook added twice runs once. A hook forgets only its own
    // singleton's state, so hooks never depend on one another's order (static
    // initialisers add them in link order). Hooks take no part in frames: a singleton
    // is no module.
    using ResetHook = void (*)();
    static void AddResetHook(ResetHook hook);

    static void Configure(const ApplicationOptions& options);
    static const ApplicationOptions& Options();
    static bool IsHeadless();
    // The game's version text ("0.1.0"), from the build.
    static const char* Version();
    // The application's short name ("nocthar"), from the build: it names the per-user
    // folders and prefixes the settings' environment variables.
    static const char* Name();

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
