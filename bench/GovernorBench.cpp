// The run director's performance governor on its own (a director with no run, so that
// its frame step is the governor's alone), as a high Android phone at a steady 60 fps:
// ns per frame and heap allocations per frame, without and with the frame-rate label
// (whose text is set at each half-second reading).
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/run/LevelManager.hpp"

namespace {

void BM_Governor(benchmark::State& state) {
    const bool withLabel = state.range(0) != 0;
    engine::Log::SetConsoleEnabled(false);
    engine::Application::Reset();
    engine::DeviceProfile phone;
    phone.name = "bench-android";
    phone.processorCount = 8;
    phone.systemMemorySize = 8192;
    phone.screenWidth = 2400;
    phone.screenHeight = 1080;
    engine::DeviceInfo::UseProfile(phone);
    auto* director = engine::GameObject::Create("Director")->AddComponent<Nocthar::LevelManager>();
    if (withLabel) director->fpsText = engine::GameObject::Create("FPS")->AddComponent<engine::TextLabel>();
    director->Init();  // no level: the governor starts, the run does not
    constexpr float FRAME = 1.0f / 60.0f;
    for (int i = 0; i < 600; ++i) director->Step(FRAME);  // past the first checks

    const uint64_t before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        director->Step(FRAME);
        ++frames;
    }
    const uint64_t allocated = bench::AllocationCount() - before;
    benchmark::DoNotOptimize(director->CurrentFPS());
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0;
    engine::Application::Reset();
}
BENCHMARK(BM_Governor)->Arg(0)->Arg(1)->ArgName("label");

}  // namespace

BENCHMARK_MAIN();
