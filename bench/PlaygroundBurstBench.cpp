// The battle playground's burst frames: the benchmark field (see PlaygroundScenario)
// struck at a steady beat by a bomb's screen-wide hit, which kills every regular
// monster on screen at once. What each burst costs, on this thread's processor time:
// - the hit itself (damage numbers, death sequences begun, gems dropped);
// - the next frame, which refills the field from the pools at once;
// - the frames while the killed crowd plays its death (their bodies still there,
//   among the new crowd that walks in);
// - the frame in which the killed crowd goes back to its pools;
// and the frames of the field between bursts, for comparison. A seed's run of the
// playground benchmark meets such a burst only when a chest happens to give a bomb
// near a crowd; here every burst is one, so that a change is measured on many.
//
//   bench_PlaygroundBurstBench [warm-up frames] [bursts] [monsters] [seed]
//
// NOCTHAR_TRACE_ALLOCATIONS=N in the environment prints the call stacks of the first N
// allocations of the bursts (the hit and its frames) to stderr.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/pickups/Bomb.hpp"
#include "support/AllocationCounter.hpp"
#include "support/FrameStats.hpp"
#include "support/PlaygroundScenario.hpp"
#include "support/Headless.hpp"

namespace {

constexpr float DT = 0.02f;
// Frames from one burst to the next: the death sequence (0.45 s) and the walk of the
// new crowd to the character fit well inside.
constexpr int BURST_FRAMES = 100;
// The bomb's damage as the content gives it (more than any regular monster's health):
// read off an instance of its template, switched off before any frame can collect it.
float BombDamage() {
    const auto* tmpl = engine::AssetDatabase::Load<engine::Template>("battle/templates/bomb.json");
    if (!tmpl) return 0;
    engine::GameObject* go = engine::Instantiate(*tmpl);
    go->SetActive(false);
    const auto* bomb = go->GetComponent<Nocthar::Bomb>();
    const float damage = bomb ? bomb->BombDamage() : 0;
    engine::Destroy(go);
    return damage;
}

// The world step's part is the engine's own wall-time figure, as in the playground
// benchmark; on a busy machine it may exceed the frame's processor time.
struct Samples {
    std::vector<double> ms, world;
    int monsters = 0;  // killed, spawned or returned, over all bursts
    uint64_t allocations = 0;
    void Add(double frameMs, double worldMs) {
        ms.push_back(frameMs);
        world.push_back(worldMs);
    }
    // `usual`: what such a frame costs without the burst (0 for the hit, a call of its
    // own), so that the figure a monster is what the burst adds.
    void Print(const char* what, double usual) const {
        const bench::FrameStats f = bench::Summarise(ms), w = bench::Summarise(world);
        std::printf("%-28s %6zu | %7.3f %7.3f %7.3f | %7.3f |", what, ms.size(), f.p50, f.p99, f.worst, w.p50);
        if (monsters > 0) {
            double extra = 0;
            for (double m : ms) extra += m - usual;
            std::printf(" %7.2f us (%d)", 1000 * extra / monsters, monsters);
        } else {
            std::printf(" %15s", "");
        }
        std::printf(" | %6.2f\n", ms.empty() ? 0.0 : static_cast<double>(allocations) / static_cast<double>(ms.size()));
    }
};

// The physics step's world part of the last frame, in ms.
double WorldMs() { return engine::PhysicsWorld::Instance().LastStepTimes().world * 1000; }

}  // namespace

int main(int argc, char** argv) {
    const int warmup = argc > 1 ? std::atoi(argv[1]) : 600;
    const int bursts = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const int monsters = argc > 3 && std::atoi(argv[3]) > 0 ? std::atoi(argv[3]) : 200;
    const uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 11;
    bench::ConfigureHeadless(DT);

    bench::PlaygroundScenario scene;
    if (!scene.Load(monsters, seed)) return 1;
    const float bombDamage = BombDamage();
    if (bombDamage <= 0) {
        std::fprintf(stderr, "the bomb's template or its damage is missing\n");
        return 1;
    }
    for (int i = 0; i < warmup; ++i) {
        scene.BeforeFrame();
        engine::Application::RunFrame(DT);
    }

    const char* trace = std::getenv("NOCTHAR_TRACE_ALLOCATIONS");
    const int traceLimit = trace ? std::atoi(trace) : 0;
    bench::TraceAllocations(false, traceLimit);
    bool tracing = false;  // only in the bursts' frames
    Samples hit, refill, dying, returned, field;
    const auto frame = [&](Samples& into) {
        const uint64_t before = bench::AllocationCount();
        if (tracing) bench::TraceAllocations(true);
        const double a = bench::ThreadCpuMs();
        scene.BeforeFrame();
        engine::Application::RunFrame(DT);
        const double ms = bench::ThreadCpuMs() - a;
        bench::TraceAllocations(false);
        into.allocations += bench::AllocationCount() - before;
        into.Add(ms, WorldMs());
        return ms;
    };
    for (int b = 0; b < bursts; ++b) {
        const int living = scene.manager->GetActiveMonsterCount();
        tracing = traceLimit > 0;
        const uint64_t before = bench::AllocationCount();
        if (tracing) bench::TraceAllocations(true);
        const double a = bench::ThreadCpuMs();
        scene.manager->DamageAllVisibileEnemies(bombDamage);
        const double hitMs = bench::ThreadCpuMs() - a;
        bench::TraceAllocations(false);
        hit.allocations += bench::AllocationCount() - before;
        hit.Add(hitMs, 0);
        const int killed = living - scene.manager->GetActiveMonsterCount();
        hit.monsters += killed;

        const int spawnedBefore = scene.director->Spawned();
        frame(refill);
        const int spawned = scene.director->Spawned() - spawnedBefore;
        refill.monsters += spawned;

        // The killed crowd plays its death, then goes back to its pools in one frame.
        int i = 1;
        for (; i < BURST_FRAMES; ++i) {
            const int killsAt = scene.stats->MonstersKilled();
            Samples probe;
            const double ms = frame(probe);
            const int back = scene.stats->MonstersKilled() - killsAt;
            if (back >= killed / 2 && killed > 0) {
                returned.Add(ms, probe.world.back());
                returned.allocations += probe.allocations;
                returned.monsters += back;
                break;
            }
            dying.Add(ms, probe.world.back());
            dying.allocations += probe.allocations;
        }
        tracing = false;
        for (++i; i < BURST_FRAMES; ++i) frame(field);
    }

    std::printf("playground bursts at %d monsters, seed %llu: every %d frames a bomb's screen-wide hit, processor ms\n",
                monsters, static_cast<unsigned long long>(seed), BURST_FRAMES);
    std::printf("%-28s %6s | %7s %7s %7s | %7s | %15s | %6s\n", "", "frames", "p50", "p99", "worst", "world",
                "added a monster", "alloc/frame");
    const double usual = bench::Summarise(field.ms).p50;
    hit.Print("the hit (before its frame)", 0);
    refill.Print("the refill frame", usual);
    dying.Print("frames of the dying crowd", usual);
    returned.Print("the return to the pools", usual);
    field.Print("the field between bursts", usual);
    return 0;
}
