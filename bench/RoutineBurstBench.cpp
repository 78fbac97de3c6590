// Bursts of routines as a battle has them: a whole field dying at once starts a death
// sequence with an inner step, a hit flash and a number for every monster, of a few
// frame sizes, each lasting some frames. Counts the heap allocations of each burst and
// the processor time a routine costs to start and run to its end:
// - warm: bursts of one size after a first of that size (none wanted);
// - growing: each burst larger than any before, the scheduler's room growing as it
//   must (a few allocations, fewer than one a burst);
// - reserved: bursts of a size reserved before the first one (none wanted).
//
//   bench_RoutineBurstBench [bursts]

#include <cstdio>
#include <cstdlib>

#include "support/AllocationCounter.hpp"
#include "support/FrameStats.hpp"
#include "support/Headless.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"

namespace {

constexpr double DT = 0.02;

struct Field : engine::Component {
    float flash = 0;
    engine::Routine Flash(int frames) {
        for (int i = 0; i < frames; ++i) {
            flash += 0.1f;
            co_await engine::NextFrame();
        }
    }
    engine::Routine Step(int frames) {
        float fade[8] = {};
        for (int i = 0; i < frames; ++i) {
            fade[i % 8] += 1;
            co_await engine::NextFrame();
        }
        flash += fade[0];
    }
    engine::Routine Death(int frames) {
        co_await Step(frames / 2);
        co_await engine::WaitForSeconds(static_cast<float>(frames) * 0.01f);
    }
    engine::Routine Number(int frames) {
        double rise[24] = {};
        for (int i = 0; i < frames; ++i) {
            rise[i % 24] += DT;
            co_await engine::NextFrame();
        }
        flash += static_cast<float>(rise[1]);
    }
};

struct Result {
    double allocationsPerBurst = 0;
    double usPerRoutine = 0;
};

// `bursts` bursts of `monsters` each (`growBy` more each time), one every 30 frames.
Result Run(Field* field, int bursts, int monsters, int growBy) {
    uint64_t allocations = 0;
    double ms = 0;
    long routines = 0;
    for (int b = 0; b < bursts; ++b) {
        const int n = monsters + b * growBy;
        const uint64_t before = bench::AllocationCount();
        const double a = bench::ThreadCpuMs();
        for (int i = 0; i < n; ++i) {
            const int frames = 5 + i % 20;
            field->StartRoutine(field->Death(frames));
            field->StartRoutine(field->Flash(frames / 3 + 1));
            field->StartRoutine(field->Number(frames));
        }
        for (int f = 0; f < 30; ++f) engine::Application::RunFrame(DT);
        ms += bench::ThreadCpuMs() - a;
        allocations += bench::AllocationCount() - before;
        routines += 4L * n;
    }
    return {static_cast<double>(allocations) / bursts, ms * 1000 / static_cast<double>(routines)};
}

}  // namespace

int main(int argc, char** argv) {
    const int bursts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    bench::ConfigureHeadless(DT);
    engine::Application::Reset();
    Field* field = engine::GameObject::Create("field")->AddComponent<Field>();

    std::printf("routine bursts (a death sequence with its inner step, a flash and a number per monster), %d bursts each\n",
                bursts);
    std::printf("%-10s %9s | %14s | %12s\n", "bursts", "monsters", "alloc/burst", "us/routine");
    // Warm: the first burst of the size is not counted.
    Run(field, 1, 1000, 0);
    Result r = Run(field, bursts, 1000, 0);
    std::printf("%-10s %9d | %14.3f | %12.4f\n", "warm", 1000, r.allocationsPerBurst, r.usPerRoutine);
    r = Run(field, bursts, 1000, 100);
    std::printf("%-10s %9s | %14.3f | %12.4f\n", "growing", "1000+100k", r.allocationsPerBurst, r.usPerRoutine);
    const int reserved = 1000 + bursts * 100 + 4000;
    engine::ReserveRoutines(static_cast<size_t>(reserved) * 4);
    r = Run(field, bursts, reserved, 0);
    std::printf("%-10s %9d | %14.3f | %12.4f\n", "reserved", reserved, r.allocationsPerBurst, r.usPerRoutine);
    std::printf("targets: no allocation a burst once warm or reserved\n");
    engine::Application::Reset();
    return 0;
}
