// The battle playground's simulated frame (every hook, routine and physics step of the
// scene, nothing drawn) at 200 living monsters, with the character owning the grenade,
// fire-bottle, gravity-well and boomerang throwers at their top level, against the same
// field without them. Frames of 0.02 s, monsters killed at the playground's beat and
// coming back from their pools, a magnet every two seconds. Prints p50, p99 and the
// worst frame, the heap allocations of the measured frames after the warm-up, and how
// many thrown objects were in the air at the end.
//
//   bench_ThrownWeaponsBench [warm-up frames] [measured frames] [monsters]
//
// NOCTHAR_TRACE_ALLOCATIONS=N in the environment prints the call stacks of the first N
// allocations of the measured frames to stderr.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/AllocationCounter.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/weapons/BoomerangAbility.hpp"
#include "game/abilities/weapons/ThrowableAbility.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/boomerangs/Boomerang.hpp"
#include "game/battle/throwables/Throwable.hpp"
#include "game/run/StatsManager.hpp"
#include "game/scenes/PlaygroundDirector.hpp"
#include "game/scenes/PlaygroundScene.hpp"

namespace {

int WARMUP = 3000;
int MEASURED = 1000;
constexpr int MAGNET_FRAMES = 100;
constexpr float DT = 0.02f;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Stats {
    double p50, p99, worst;
};
Stats Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))]; };
    return {at(0.5), at(0.99), v.back()};
}

struct Result {
    Stats frame;
    double allocationsPerFrame;
    int living, kills, weapons, thrown, boomerangs;
};

// Every thrower the level offers, picked until it can go no higher.
int TakeThrowersToTheTop(Nocthar::AbilityManager& abilities) {
    std::vector<Nocthar::Ability*> throwers;
    for (Nocthar::Ability* a : abilities.NewAbilities())
        if (dynamic_cast<Nocthar::ThrowableAbility*>(a) || dynamic_cast<Nocthar::BoomerangAbility*>(a)) throwers.push_back(a);
    for (Nocthar::Ability* a : throwers) {
        while (a->RequirementsMet()) a->Select();
    }
    // Owned now: handed back, they go to the owned pool and the inventory row.
    abilities.ReturnAbilities(throwers);
    return static_cast<int>(throwers.size());
}

Result Run(int monsters, bool withThrowers) {
    engine::Application::Reset();
    engine::Random::Seed(11);
    const int index = engine::SceneManager::BuildIndexOf(Nocthar::PlaygroundScene::NAME);
    if (index < 0 || !engine::SceneManager::LoadSceneNow(index)) {
        std::fprintf(stderr, "the playground scene does not load\n");
        std::exit(1);
    }
    auto* director = engine::SceneManager::FindObjectOfType<Nocthar::PlaygroundDirector>();
    auto* manager = engine::SceneManager::FindObjectOfType<Nocthar::EntityManager>();
    auto* stats = engine::SceneManager::FindObjectOfType<Nocthar::StatsManager>();
    auto* player = engine::SceneManager::FindObjectOfType<Nocthar::MainCharacter>();
    auto* abilities = engine::SceneManager::FindObjectOfType<Nocthar::AbilityManager>();
    const int targets = std::max(3, monsters / 50);
    director->SetTargetMonsters(monsters);
    director->SetSpawnsPerSecond(0);
    director->SetHitSound(nullptr);
    director->SetLootInterval(0);  // chest loot is made and destroyed, not pooled
    director->SetDirectMovement(true);
    director->SetStrike(0.1f, 5.5f, targets);
    player->GainHealth(0);
    // The pools exist from the scene's start: the throwers are taken after it.
    engine::Application::RunFrame(DT);
    const int weapons = withThrowers ? TakeThrowersToTheTop(*abilities) : 0;

    int frame = 0;
    const auto step = [&] {
        if (player->CurrentHealth() < player->MaxHealth() * 0.5f) player->GainHealth(player->MaxHealth());
        if (++frame % MAGNET_FRAMES == 0) manager->CollectAllCoinsAndGems();
        engine::Application::RunFrame(DT);
    };
    for (int i = 0; i < WARMUP; ++i) step();
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(MEASURED));
    const int killsBefore = stats->MonstersKilled();
    uint64_t allocations = 0;
    const char* trace = std::getenv("NOCTHAR_TRACE_ALLOCATIONS");
    const int traceLimit = trace ? std::atoi(trace) : 0;
    bench::TraceAllocations(false, traceLimit);
    for (int i = 0; i < MEASURED; ++i) {
        const uint64_t before = bench::AllocationCount();
        if (traceLimit > 0) bench::TraceAllocations(true);
        const auto a = Clock::now();
        step();
        const auto b = Clock::now();
        bench::TraceAllocations(false);
        allocations += bench::AllocationCount() - before;
        ms.push_back(Ms(a, b));
    }
    Result r;
    r.frame = Summarise(ms);
    r.allocationsPerFrame = static_cast<double>(allocations) / static_cast<double>(ms.size());
    r.living = manager->GetActiveMonsterCount();
    r.kills = stats->MonstersKilled() - killsBefore;
    r.weapons = weapons;
    r.thrown = static_cast<int>(engine::SceneManager::FindObjectsOfType<Nocthar::Throwable>().size());
    r.boomerangs = static_cast<int>(engine::SceneManager::FindObjectsOfType<Nocthar::Boomerang>().size());
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) WARMUP = std::atoi(argv[1]);
    if (argc > 2) MEASURED = std::max(1, std::atoi(argv[2]));
    const int monsters = argc > 3 ? std::atoi(argv[3]) : 200;
    engine::Log::SetConsoleEnabled(false);
    engine::ApplicationOptions o;
    o.headless = true;
    o.frameLength = DT;
    engine::Application::Configure(o);

    std::printf("playground frame (logic and physics, no drawing) at %d monsters, %d warm-up and %d measured frames\n",
                monsters, WARMUP, MEASURED);
    std::printf("%10s %8s | %23s | %11s %7s %8s %10s\n", "throwers", "living", "frame p50 / p99 / worst ms",
                "alloc/frame", "kills", "thrown", "boomerangs");
    for (bool withThrowers : {false, true}) {
        const Result r = Run(monsters, withThrowers);
        std::printf("%10d %8d | %7.3f %7.3f %7.3f | %11.2f %7d %8d %10d\n", r.weapons, r.living, r.frame.p50, r.frame.p99,
                    r.frame.worst, r.allocationsPerFrame, r.kills, r.thrown, r.boomerangs);
    }
    std::printf("targets: at most 1 ms a frame at 200 monsters; 0 allocations a frame\n");
    engine::Application::Reset();
    return 0;
}
