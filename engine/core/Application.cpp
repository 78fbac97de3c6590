/*
 * Holds the module registry and runs the frame loop. Run decides each frame's length, from the
 * options when headless and from the clock otherwise, and RunFrame takes that time through
 * modules, fixed steps, updates, destruction, scene loading and rendering. All state sits in one
 * AppState: modules and options persist over Reset, while the quit flag is cleared by both Run and
 * Reset. Engine modules run in slot order, then program modules in the order they were added.
 */
#include "engine/core/Application.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <string>

#include "engine/core/FrameLimiter.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {
struct AppState {
    // Indexed by ModuleSlot: the frame order.
    std::array<EngineModule*, MODULE_SLOT_COUNT> modules{};
    std::vector<EngineModule*> programModules;  // after the engine's
    std::vector<Application::ResetHook> resetHooks;
    ApplicationOptions options;
    std::atomic<bool> quit{false};
    std::atomic<int> signals{0};
};

// Created on first call, because modules such as the audio one register from static initialisers,
// whose order across source files is not fixed.
AppState& A() {
    static AppState a;
    return a;
}

// The first SIGINT or SIGTERM asks the loop to end at the frame's end; a second one,
// while something still holds the process up, ends it as the signal would have.
void OnSignal(int sig) {
    auto& a = A();
    a.quit = true;
    // fetch_add returns the count before this signal: 0 for the first, 1 for the second.
    if (a.signals.fetch_add(1) > 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
}
}  // namespace

bool Application::AddModule(EngineModule* module, ModuleSlot slot) {
    const auto index = static_cast<size_t>(slot);
    if (!module || index >= MODULE_SLOT_COUNT) return false;
    EngineModule*& entry = A().modules[index];
    if (entry && entry != module) {
        Log::Error("Application: module entry " + std::to_string(index) + " is taken by another module");
        return false;
    }
    // Clears any slot or program entry the module held, so it is never called twice in a pass. It
    // must come before the assignment, which it would otherwise wipe out.
    RemoveModule(module);
    entry = module;
    return true;
}

// Adding a module again moves it to the end of the order.
void Application::AddProgramModule(EngineModule* module) {
    if (!module) return;
    RemoveModule(module);
    A().programModules.push_back(module);
}

void Application::RemoveModule(EngineModule* module) {
    for (EngineModule*& entry : A().modules)
        if (entry == module) entry = nullptr;
    auto& p = A().programModules;
    p.erase(std::remove(p.begin(), p.end(), module), p.end());
}

EngineModule* Application::ModuleAt(ModuleSlot slot) {
    const auto index = static_cast<size_t>(slot);
    return index < MODULE_SLOT_COUNT ? A().modules[index] : nullptr;
}

void Application::AddResetHook(ResetHook hook) {
    auto& hooks = A().resetHooks;
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

// AudioSystem reads the headless option when it first opens a backend, so configure before any
// sound is played. Without a seed the random state is left as it is.
void Application::Configure(const ApplicationOptions& options) {
    A().options = options;
    if (options.seed) Random::Seed(*options.seed);
}

const ApplicationOptions& Application::Options() { return A().options; }
bool Application::IsHeadless() { return A().options.headless; }
const char* Application::Version() { return NOCTHAR_VERSION; }
const char* Application::Name() { return NOCTHAR_APP_NAME; }

namespace {
// The engine's modules in list order, then the program's.
template <class F>
void ForEachModule(F&& f) {
    auto& a = A();
    for (EngineModule* m : a.modules)
        if (m) f(*m);
    // By index, because a module may add another during the pass and the vector may then move; the
    // new one is still reached in the same pass.
    for (size_t i = 0; i < a.programModules.size(); ++i) f(*a.programModules[i]);
}
}  // namespace

bool Application::RunFrame(double realDelta) {
    Time::BeginFrame(realDelta);
    ForEachModule([](EngineModule& m) { m.BeginFrame(); });

    Runtime::StartPending();
    const int steps = Time::TakeFixedSteps();
    // A frame may hold no fixed step or several, depending on the time gathered. The flag is
    // raised for each step alone, so the updates below run with it off.
    for (int i = 0; i < steps; ++i) {
        Time::SetInFixedStep(true);
        Runtime::RunPhysicsStep();
        ForEachModule([](EngineModule& m) { m.PhysicsStep(Time::FixedDeltaTime()); });
        Time::SetInFixedStep(false);
    }

    Runtime::RunUpdate();
    Scheduler::ResumeDue();
    Runtime::RunLateUpdate();

    // Destruction comes after all updates and before a pending scene load, so EndFrame and Render
    // see the state after both.
    Runtime::ProcessDestroyQueue();
    SceneManager::ProcessPendingLoad();

    ForEachModule([](EngineModule& m) { m.EndFrame(); });
    bool presented = false;
    // Render stands left of the || so that it is called on each module; the other way round, the
    // first one to present would keep the rest from drawing.
    ForEachModule([&](EngineModule& m) { presented = m.Render() || presented; });
    return presented;
}

// Runs exactly this many frames of the configured length, without pacing and without looking at
// the quit flag.
void Application::RunFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) RunFrame(A().options.frameLength);
}

int Application::Run() {
    auto& a = A();
    // A quit requested before Run is dropped here.
    a.quit = false;
    a.signals = 0;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double headlessClock = 0;
    // A negative frame count means no limit. Quit is tested only between frames, so a frame once
    // begun is completed.
    for (int64_t frame = 0; a.options.frames < 0 || frame < a.options.frames; ++frame) {
        if (a.quit) break;
        bool wantsQuit = false;
        ForEachModule([&](EngineModule& m) { wantsQuit = wantsQuit || m.WantsQuit(); });
        if (wantsQuit) break;
        // Headless frames take their length from the options and never wait: at 0.02 seconds each,
        // 50 frames are one second of engine time however fast they run.
        if (a.options.headless) {
            const double length =
                a.options.frameLoad.Empty()
                    ? a.options.frameLength
                    : a.options.frameLoad.FrameLength(headlessClock, a.options.frameLength,
                                                      FrameLimiter::Shared().TargetFrameRate());
            headlessClock += length;
            RunFrame(length);
            continue;
        }
        const auto now = Clock::now();
        // Measured from the start of the previous frame, so the limiter's waiting is part of the
        // next delta.
        const double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        const bool presented = RunFrame(delta);
        FrameLimiter::Shared().EndFrame(now, presented);
    }
    return 0;
}

void Application::Quit() { A().quit = true; }
bool Application::QuitRequested() { return A().quit; }

// Scenes and the runtime go first, while the modules they may call are not yet reset; hooks follow
// the modules. Clearing the quit flag last also drops a quit requested during the reset.
void Application::Reset() {
    SceneManager::Reset();
    Runtime::Reset();
    Scheduler::Reset();
    Time::Reset();
    Random::ClearScript();
    ForEachModule([](EngineModule& m) { m.Reset(); });
    auto& hooks = A().resetHooks;
    for (size_t i = 0; i < hooks.size(); ++i) hooks[i]();  // by index: a hook may add one
    A().quit = false;
}

}  // namespace engine
