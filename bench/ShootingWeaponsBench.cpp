// The battle playground's simulated frame (every hook, routine and physics step of the
// scene, nothing drawn) with 200 living monsters, first with none of the shooting
// weapons and then with the character owning the gun, the machine gun, the bazooka and
// the shuriken at their top levels, their shots, rockets and explosions pooled. One
// physics step per frame (frames of 0.02 s). The playground's strike beat keeps the
// crowd dying and coming back, as in the playground benchmark; level-ups are not
// offered, so game time never stops. Prints p50, p99 and the worst frame, the heap
// allocations of the measured frames after the warm-up, and the shots pooled.
//
//   bench_ShootingWeaponsBench [warm-up frames] [measured frames] [monsters]
//
// NOCTHAR_TRACE_ALLOCATIONS=N in the environment prints the call stacks of the first N
// allocations of the measured frames to stderr.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/AllocationCounter.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/weapons/ProjectileAbility.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/pools/ProjectilePool.hpp"
#include "game/run/StatsManager.hpp"
#include "game/scenes/PlaygroundDirector.hpp"
#include "game/scenes/PlaygroundScene.hpp"

namespace {

int WARMUP = 3000;
int MEASURED = 1000;
constexpr int MAGNET_FRAMES = 100;
constexpr float DT = 0.02f;
const char* const SHOOTERS[] = {"Repeater Pistol", "Orbiting Gatling", "Seeking Bazooka", "Star Volley"};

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
    int living, kills, shots, weapons;
};

// Takes every shooter of the level up to its top level, as picks would.
int ArmCharacter(Nocthar::AbilityManager& abilities) {
    std::vector<Nocthar::Ability*> found;
    for (Nocthar::Ability* a : abilities.NewAbilities())
        for (const char* name : SHOOTERS)
            if (a->GetGameObject()->Name() == name) found.push_back(a);
    for (Nocthar::Ability* a : found)
        while (a->RequirementsMet()) a->Select();
    return static_cast<int>(found.size());
}

Result Run(int monsters, bool armed) {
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
    director->SetLootInterval(0);
    director->SetDirectMovement(true);
    director->SetStrike(0.1f, 5.5f, targets);
    // No level-up dialog: game time must keep running for every measured frame.
    player->abilitySelectionDialog = nullptr;
    player->GainHealth(0);
    Result r{};
    r.weapons = armed && abilities ? ArmCharacter(*abilities) : 0;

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
    r.frame = Summarise(ms);
    r.allocationsPerFrame = static_cast<double>(allocations) / static_cast<double>(ms.size());
    r.living = manager->GetActiveMonsterCount();
    r.kills = stats->MonstersKilled() - killsBefore;
    for (int i = 0; manager->GetProjectilePool(i); ++i) r.shots += manager->GetProjectilePool(i)->CountAll();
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

    std::printf("playground frame (logic and physics, no drawing) with the shooting weapons, %d warm-up and %d measured frames\n",
                WARMUP, MEASURED);
    std::printf("%9s %8s %8s | %23s | %11s %7s %6s\n", "monsters", "weapons", "living", "p50 / p99 / worst ms", "alloc/frame",
                "kills", "shots");
    for (bool armed : {false, true}) {
        const Result r = Run(monsters, armed);
        std::printf("%9d %8d %8d | %7.3f %7.3f %7.3f | %11.2f %7d %6d\n", monsters, r.weapons, r.living, r.frame.p50,
                    r.frame.p99, r.frame.worst, r.allocationsPerFrame, r.kills, r.shots);
    }
    std::printf("targets: at most 1 ms a frame at 200 monsters; 0 allocations a frame\n");
    engine::Application::Reset();
    return 0;
}
