// The frame loop with 10,000 objects, each with one per-frame component and one
// routine waiting a frame at a time: ns per object per frame, and heap allocations per
// frame in steady state (which must be zero).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/AllocationCounter.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"



namespace {
using namespace engine;

struct Spinner : Component {
    float angle = 0;
    void OnUpdate() override { angle += 1.0f; }
    void OnStart() override { StartRoutine(Tick()); }
    Routine Tick() {
        for (;;) {
            GetTransform()->SetLocalRotation(angle);
            co_await NextFrame();
        }
    }
};

constexpr int OBJECTS = 10000;

void BM_FrameLoop(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Application::Reset();
    for (int i = 0; i < OBJECTS; ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
    for (int i = 0; i < 5; ++i) Application::RunFrame(1.0 / 60.0);  // warm up: starts, pools, lists

    const uint64_t before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        Application::RunFrame(1.0 / 60.0);
        ++frames;
    }
    const uint64_t allocated = bench::AllocationCount() - before;
    state.counters["ns_per_object_frame"] = benchmark::Counter(
        static_cast<double>(frames) * OBJECTS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0;
    state.SetItemsProcessed(frames * OBJECTS);
    Application::Reset();
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
