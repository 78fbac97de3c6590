// The battle playground drawn in a window, as a player sees it: the whole frame (every
// hook, routine and physics step, then drawing and present) with 2,000 living monsters
// that keep dying and coming back from their pools, at frames of 1/60 s as the window
// runs them. Vsync is off, so that a frame shows what it costs rather than the wait
// for the display. Prints p50, p99 and the worst frame, and the split into simulation
// (up to the end of the frame's hooks) and drawing (render and present), the drawing
// split again into submission (culling, sorting, the renderers' calls, SDL's queue) and
// present (the queue sent to GL, the driver's rasterising, the swap), with the draw
// calls, texture switches, quads and vertices of a frame.
//
// Without a display it says so and exits 0; under Xvfb it runs:
//   Xvfb :77 -screen 0 1280x720x24 &   DISPLAY=:77 bench_PlaygroundWindowBench
//
//   bench_PlaygroundWindowBench [warm-up frames] [measured frames] [monsters] [capture.png]
//
// The capture is the last measured frame as the window drew it, to check that a change
// to the renderer leaves the picture as it was.
#include <SDL.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/PlaygroundScenario.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/EngineModule.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderDevice.hpp"
#include "support/AllocationCounter.hpp"
#include "support/FrameStats.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FRAME = 1.0 / 60.0;
constexpr double TARGET_MS = 16.7;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

using Stats = bench::FrameStats;
using bench::Summarise;

// The processor time of the whole process (Mesa's drawing threads included), in ms: on
// a machine busy with other work a frame's wall time also counts the waits for a core.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Runs after every engine module: its end-of-frame hook marks where the simulation
// ends and the drawing begins.
class SplitMark : public engine::EngineModule {
public:
    void EndFrame() override {
        at = Clock::now();
        cpuAt = CpuMs();
        allocationsAt = bench::AllocationCount();
    }
    Clock::time_point at;
    double cpuAt = 0;
    uint64_t allocationsAt = 0;
};

// Mesa's software GL sizes its thread pool from these (one core: it draws on the
// caller's thread).
long AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
}

// Why there is no window to draw in, or empty when there is one.
std::string NoDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return "no display; run under Xvfb, e.g. DISPLAY=:77";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display: ") + SDL_GetError();
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver == "offscreen" || driver == "dummy") return "no display (video driver " + driver + ")";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const int warmup = argc > 1 ? std::atoi(argv[1]) : 1800;
    const int measured = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1200;
    const int monsters = argc > 3 ? std::atoi(argv[3]) : 2000;
    const std::string capture = argc > 4 ? argv[4] : "";
    engine::Log::SetConsoleEnabled(false);
    std::printf("playground drawn in a window (simulation and drawing, vsync off), %d monsters, %d warm-up and %d measured frames of 1/60 s\n",
                monsters, warmup, measured);
    if (const std::string why = NoDisplay(); !why.empty()) {
        std::printf("windowed: skipped (%s)\n", why.c_str());
        return 0;
    }
    // The scene first: loading it resets the application, window included.
    bench::PlaygroundScenario scene;
    if (!scene.Load(monsters)) return 1;
    engine::ApplicationOptions o;
    o.headless = false;
    engine::Application::Configure(o);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (!engine::Graphics::OpenWindow("playground bench", 1280, 720)) {
        std::printf("windowed: skipped (cannot open a window: %s)\n", engine::Graphics::LastError().c_str());
        return 0;
    }
    SplitMark mark;
    engine::Application::AddProgramModule(&mark);
    for (int i = 0; i < warmup; ++i) {
        scene.BeforeFrame();
        engine::Application::RunFrame(FRAME);
    }
    std::vector<double> frameMs, simulationMs, drawingMs, submitMs, presentMs, cpuMs, cpuSimulationMs, cpuDrawingMs;
    double calls = 0, switches = 0, quads = 0, vertices = 0;
    uint64_t drawingAllocations = 0;
    int paused = 0;
    const int killsBefore = scene.stats->MonstersKilled();
    for (int i = 0; i < measured; ++i) {
        const double cpu = CpuMs();
        const auto a = Clock::now();
        scene.BeforeFrame();
        if (i == measured - 1 && !capture.empty()) engine::Graphics::CaptureNextFrame(capture);
        engine::Application::RunFrame(FRAME);
        const auto b = Clock::now();
        const double cpuEnd = CpuMs();
        drawingAllocations += bench::AllocationCount() - mark.allocationsAt;
        cpuMs.push_back(cpuEnd - cpu);
        cpuSimulationMs.push_back(mark.cpuAt - cpu);
        cpuDrawingMs.push_back(cpuEnd - mark.cpuAt);
        const engine::RenderStats drawn = engine::Graphics::WindowStats();
        if (bench::PlaygroundScenario::Paused()) ++paused;
        frameMs.push_back(Ms(a, b));
        simulationMs.push_back(Ms(a, mark.at));
        drawingMs.push_back(Ms(mark.at, b));
        presentMs.push_back(drawn.presentMs);
        submitMs.push_back(Ms(mark.at, b) - drawn.presentMs);
        calls += drawn.drawCalls;
        switches += drawn.textureSwitches;
        quads += drawn.quads;
        vertices += drawn.vertices;
    }
    // The last frame drawn again and again with the clock stopped (nothing moves, the
    // hooks still run): the least a drawing took of a fixed picture, which on a busy
    // machine compares renderer changes better than frames that differ.
    std::vector<double> frozenMs;
    const float scale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 200; ++i) {
        engine::Application::RunFrame(FRAME);
        frozenMs.push_back(Ms(mark.at, Clock::now()));
    }
    engine::Time::SetTimeScale(scale);
    const double frozenMin = *std::min_element(frozenMs.begin(), frozenMs.end());
    const Stats frozen = Summarise(frozenMs);
    engine::Application::RemoveModule(&mark);
    const Stats f = Summarise(frameMs), s = Summarise(simulationMs), d = Summarise(drawingMs);
    const Stats sub = Summarise(submitMs), pre = Summarise(presentMs), cpu = Summarise(cpuMs);
    const Stats cpuS = Summarise(cpuSimulationMs), cpuD = Summarise(cpuDrawingMs);
    const char* renderer = "?";
    SDL_RendererInfo info;
    if (SDL_Renderer* r = SDL_GetRenderer(engine::Graphics::NativeWindow()); r && SDL_GetRendererInfo(r, &info) == 0)
        renderer = info.name;
    std::printf("%9s %8s | %23s | %23s | %23s | %7s %6s | %s\n", "monsters", "living", "frame p50 / p99 / worst ms",
                "simulation p50/p99/worst", "drawing p50/p99/worst", "kills", "paused", "renderer");
    std::printf("%9d %8d | %7.3f %7.3f %7.3f | %7.3f %7.3f %7.3f | %7.3f %7.3f %7.3f | %7d %6d | %s\n", monsters,
                scene.manager->GetActiveMonsterCount(), f.p50, f.p99, f.worst, s.p50, s.p99, s.worst, d.p50, d.p99,
                d.worst, scene.stats->MonstersKilled() - killsBefore, paused, renderer);
    std::printf("drawing split: submission p50/p99/worst %.3f %.3f %.3f ms, present p50/p99/worst %.3f %.3f %.3f ms\n",
                sub.p50, sub.p99, sub.worst, pre.p50, pre.p99, pre.worst);
    std::printf("processor time p50/p99/worst: frame %.3f %.3f %.3f | simulation %.3f %.3f %.3f | drawing %.3f %.3f %.3f ms\n",
                cpu.p50, cpu.p99, cpu.worst, cpuS.p50, cpuS.p99, cpuS.worst, cpuD.p50, cpuD.p99, cpuD.worst);
    std::printf("one stopped frame drawn 200 times: least %.3f, p50 %.3f ms\n", frozenMin, frozen.p50);
    std::printf("per frame: %.1f draw calls, %.1f texture switches, %.0f quads, %.0f vertices, %.2f allocations (operator new) in drawing\n",
                calls / measured, switches / measured, quads / measured, vertices / measured,
                static_cast<double>(drawingAllocations) / measured);
    const char* lp = std::getenv("LP_NUM_THREADS");
    std::printf("LP_NUM_THREADS=%s, %ld cores available to this process\n", lp ? lp : "(unset)", AvailableCores());
    std::printf("target: the whole frame within %.1f ms at p99: %s\n", TARGET_MS, f.p99 <= TARGET_MS ? "met" : "missed");
    engine::Application::Reset();
    engine::Graphics::CloseWindow();
    return 0;
}
