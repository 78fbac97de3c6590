#include "engine/core/Application.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>

#include "engine/core/FrameLimiter.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {
struct ModuleEntry {
    EngineModule* module;
    int order;
};

struct AppState {
    std::vector<ModuleEntry> modules;
    ApplicationOptions options;
    std::atomic<bool> quit{false};
    std::atomic<int> signals{0};
};

AppState& A() {
    static AppState a;
    return a;
}

// The first SIGINT or SIGTERM asks the loop to end at the frame's end; a second one,
// while something still holds the process up, ends it as the signal would have.
void OnSignal(int sig) {
    auto& a = A();
    a.quit = true;
    if (a.signals.fetch_add(1) > 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
}
}  // namespace

void Application::AddModule(EngineModule* module, int order) {
    auto& m = A().modules;
    RemoveModule(module);
    m.push_back({module, order});
    std::stable_sort(m.begin(), m.end(), [](const ModuleEntry& a, const ModuleEntry& b) { return a.order < b.order; });
}

void Application::RemoveModule(EngineModule* module) {
    auto& m = A().modules;
    m.erase(std::remove_if(m.begin(), m.end(), [&](const ModuleEntry& e) { return e.module == module; }), m.end());
}

void Application::Configure(const ApplicationOptions& options) {
    A().options = options;
    if (options.seed) Random::Seed(*options.seed);
}

const ApplicationOptions& Application::Options() { return A().options; }
bool Application::IsHeadless() { return A().options.headless; }
const char* Application::Version() { return NOCTHAR_VERSION; }

bool Application::RunFrame(double realDelta) {
    auto& a = A();
    Time::BeginFrame(realDelta);
    for (auto& m : a.modules) m.module->BeginFrame();

    Runtime::StartPending();
    const int steps = Time::TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        Time::SetInFixedStep(true);
        Runtime::RunPhysicsStep();
        for (auto& m : a.modules) m.module->PhysicsStep(Time::FixedDeltaTime());
        Time::SetInFixedStep(false);
    }

    Runtime::RunUpdate();
    Scheduler::ResumeDue();
    Runtime::RunLateUpdate();

    Runtime::ProcessDestroyQueue();
    SceneManager::ProcessPendingLoad();

    for (auto& m : a.modules) m.module->EndFrame();
    bool presented = false;
    for (auto& m : a.modules) presented = m.module->Render() || presented;
    return presented;
}

void Application::RunFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) RunFrame(A().options.frameLength);
}

int Application::Run() {
    auto& a = A();
    a.quit = false;
    a.signals = 0;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int64_t frame = 0; a.options.frames < 0 || frame < a.options.frames; ++frame) {
        if (a.quit) break;
        bool wantsQuit = false;
        for (auto& m : a.modules) wantsQuit = wantsQuit || m.module->WantsQuit();
        if (wantsQuit) break;
        if (a.options.headless) {
            RunFrame(a.options.frameLength);
            continue;
        }
        const auto now = Clock::now();
        const double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        const bool presented = RunFrame(delta);
        FrameLimiter::Shared().EndFrame(now, presented);
    }
    return 0;
}

void Application::Quit() { A().quit = true; }
bool Application::QuitRequested() { return A().quit; }

void Application::Reset() {
    SceneManager::Reset();
    Runtime::Reset();
    Scheduler::Reset();
    Time::Reset();
    Random::ClearScript();
    for (auto& m : A().modules) m.module->Reset();
    A().quit = false;
}

}  // namespace engine
