// Whole runs of the game scene, headless, as the executable's --autoplay plays them.
//
//   bench_RunBench [run [mode] [seed]] | [limit [warm-up frames] [measured frames]] | [load [mode]]
//
// run: ten minutes of game time (frames of 1/60 s) under the scripted player, pinned to
// one processor, the character healed whenever it falls below half its health so that
// it lives through the level; prints the wall time, the game time reached, the frame
// times (p50, p99, worst), the process's peak memory (maxrss) and how often the bench
// healed. Target: a whole ten-minute run in at most 6 s of wall time.
//
// limit: the frame at the monster limit with every weapon of the level: the character
// starts with all of them, the field is kept full, the character cannot fall; prints
// p50, p99 and the worst frame, the heap allocations a frame and the pools that grew
// while it was measured. Target: at most 1 ms.
//
// load: the game scene's load (set-up and the filling of its pools), the content
// already read by a first load and the last scene torn down before the clock starts:
// the median and the worst of ten loads, in ms.
//
// NOCTHAR_TRACE_ALLOCATIONS=N in the environment prints the call stacks of the first N
// allocations of the limit's measured frames to stderr.
//
// Frame times are given as wall time and as this thread's processor time: on a busy
// machine the first holds the slices the scheduler gave to other processes.
//
// With no arguments both run, with their defaults (Normal, seed 9; 600 and 3000 frames).
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/AllocationCounter.hpp"
#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "engine/core/GameObject.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/pools/Pool.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/LevelManager.hpp"
#include "game/run/StatsManager.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/scenes/RunAutoplay.hpp"
#include "support/FixtureChurn.hpp"
#include "support/FrameStats.hpp"
#include "support/Headless.hpp"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int TEN_MINUTES = 60 * 60 * 10;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

using Stats = bench::FrameStats;
using bench::Summarise;

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Preferences and settings of a bench live in a folder of its own, never the user's.
void UsePrivateFiles() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "nocthar-runbench";
    std::filesystem::create_directories(dir);
    engine::Config::SetUserPath((dir / "settings.json").string());
    engine::PlayerPrefs::SetStorePath((dir / "prefs.sqlite").string());
}

// The pools under the entity manager and what each holds: a pool that grew made
// objects (and so allocated) because the field reached a new high-water mark, such as
// a pile of gems nobody collected.
struct PoolCounts {
    std::vector<Nocthar::Pool*> pools;
    std::vector<int> held;
};

PoolCounts CountPools(Nocthar::EntityManager& manager) {
    PoolCounts c;
    manager.GetGameObject()->GetComponentsInChildren<Nocthar::Pool>(c.pools, true);
    for (const Nocthar::Pool* p : c.pools) c.held.push_back(p->CountAll());
    return c;
}

std::string PoolsThatGrew(const PoolCounts& before) {
    std::string grew;
    for (size_t i = 0; i < before.pools.size(); ++i)
        if (before.pools[i]->CountAll() > before.held[i]) {
            const engine::Template* prefab = before.pools[i]->Prefab();
            std::string name = prefab ? std::filesystem::path(prefab->Path()).stem().string() : "?";
            grew += " " + name + " " + std::to_string(before.held[i]) + "->" + std::to_string(before.pools[i]->CountAll());
        }
    return grew.empty() ? " none" : grew;
}

bool LoadRun(const std::string& mode, uint64_t seed, bool autoplay) {
    engine::Application::Reset();
    UsePrivateFiles();
    engine::Random::Seed(seed);
    Nocthar::CrossSceneData::SetPlayMode(mode);
    Nocthar::RunAutoplay::SetEnabled(autoplay);
    if (!engine::SceneManager::LoadSceneNow(Nocthar::GameScene::BUILD_INDEX)) {
        std::fprintf(stderr, "the game scene does not load\n");
        return false;
    }
    return true;
}

int WholeRun(const std::string& mode, uint64_t seed) {
    // One processor, as the target says: the one `taskset -c N` gave, else the first.
    cpu_set_t one;
    CPU_ZERO(&one);
    const bool given = sched_getaffinity(0, sizeof one, &one) == 0 && CPU_COUNT(&one) == 1;
    if (!given) {
        CPU_ZERO(&one);
        CPU_SET(0, &one);
    }
    const bool pinned = given || sched_setaffinity(0, sizeof one, &one) == 0;
    const auto start = Clock::now();  // the scene's load counts too
    // The first character as it is, whatever an earlier bench gave it.
    if (auto* wanderer = engine::AssetDatabase::Load<Nocthar::CharacterBlueprint>(Nocthar::GameScene::CHARACTERS[0]))
        Nocthar::CrossSceneData::SetCharacterBlueprint(wanderer->Copy());
    if (!LoadRun(mode, seed, true)) return 1;
    auto* director = engine::SceneManager::FindObjectOfType<Nocthar::LevelManager>();
    auto* player = engine::SceneManager::FindObjectOfType<Nocthar::RunAutoplay>();
    auto* character = engine::SceneManager::FindObjectOfType<Nocthar::MainCharacter>();
    auto* manager = engine::SceneManager::FindObjectOfType<Nocthar::EntityManager>();
    const PoolCounts filled = CountPools(*manager);
    std::vector<double> frames, cpu;
    frames.reserve(TEN_MINUTES * 2);
    cpu.reserve(TEN_MINUTES * 2);
    engine::PhysicsStepTimes physics, seen;
    long steps = 0;
    // How often the bench had to heal, and when first: a run the scripted player lives
    // through on its own needs none.
    int heals = 0;
    float firstHeal = -1;
    const double cpuStart = bench::ThreadCpuMs();
    const engine::PhysicsFixtureCounts fixturesBefore = engine::PhysicsWorld::Instance().FixtureCounts();
    // Ten minutes of the level clock, or to the run's end, whichever is first.
    while (!engine::Application::QuitRequested() && director->LevelTime() < 600.0f &&
           frames.size() < static_cast<size_t>(TEN_MINUTES) * 2) {
        // The scripted player falls to the bosses long before ten minutes: healed below
        // half its health, it plays the whole level.
        if (character->CurrentHealth() < character->MaxHealth() * 0.5f) {
            character->GainHealth(character->MaxHealth());
            if (heals++ == 0) firstHeal = director->LevelTime();
        }
        const auto a = Clock::now();
        const double c = bench::ThreadCpuMs();
        engine::Application::RunFrame(FRAME);
        cpu.push_back(bench::ThreadCpuMs() - c);
        frames.push_back(Ms(a, Clock::now()));
        // A frame of 1/60 s holds at most one fixed step: new times mean one ran.
        const engine::PhysicsStepTimes& t = engine::PhysicsWorld::Instance().LastStepTimes();
        if (t.world != seen.world || t.sync != seen.sync || t.contacts != seen.contacts) {
            seen = t;
            ++steps;
            physics.sync += t.sync;
            physics.world += t.world;
            physics.contacts += t.contacts;
            physics.delivery += t.delivery;
        }
    }
    const double wall = Ms(start, Clock::now()) / 1000;
    const double processor = (bench::ThreadCpuMs() - cpuStart) / 1000;
    const Stats s = Summarise(frames), sc = Summarise(cpu);
    const std::string summary = player->Summary();
    const auto line = [&](const char* key) {
        const size_t at = summary.find(std::string(key) + ": ");
        return at == std::string::npos ? std::string() : summary.substr(at, summary.find('\n', at) - at);
    };
    std::printf("whole run, %s seed %llu, %s: %zu frames, %.1f s of game time in %.2f s wall (%.0fx real time)\n",
                mode.c_str(), static_cast<unsigned long long>(seed), pinned ? "one processor" : "not pinned",
                frames.size(), director->LevelTime(), wall, director->LevelTime() / std::max(wall, 1e-9));
    std::printf("  %.2f s of processor time; frame p50 / p99 / worst ms: wall %.3f %.3f %.3f, processor %.3f %.3f %.3f\n",
                processor, s.p50, s.p99, s.worst, sc.p50, sc.p99, sc.worst);
    std::printf("  %ld physics steps, wall s: Box2D's step %.2f, transforms in and out %.2f, contacts %.2f, delivery %.2f\n",
                steps, physics.world, physics.sync, physics.contacts, physics.delivery);
    bench::PrintFixtureChurn(stdout, "  ", fixturesBefore, engine::PhysicsWorld::Instance().FixtureCounts(),
                             static_cast<double>(steps));
    std::printf("  peak memory (maxrss) %.1f MB\n", static_cast<double>(PeakKilobytes()) / 1024.0);
    std::printf("  pools that grew beyond their filling during the run:%s\n", PoolsThatGrew(filled).c_str());
    std::printf("  %s, %s, %s, %s\n", line("Result").c_str(), line("Level").c_str(), line("Monsters killed").c_str(),
                line("Score").c_str());
    if (heals > 0)
        std::printf("  healed by the bench %d times, first at %.0f s of game time\n", heals, firstHeal);
    else
        std::printf("  healed by the bench 0 times\n");
    std::printf("  target: a whole ten-minute run in at most 6 s of wall time%s\n",
                director->LevelTime() < 600.0f ? " (this run ended before ten minutes)" : "");
    return 0;
}

int AtTheLimit(int warmup, int measured) {
    // The character starts with every weapon of the level, picked at once by the run.
    engine::Application::Reset();
    auto* level = engine::AssetDatabase::Load<Nocthar::LevelBlueprint>(Nocthar::GameScene::LEVELS[0]);
    auto* wanderer = engine::AssetDatabase::Load<Nocthar::CharacterBlueprint>(Nocthar::GameScene::CHARACTERS[0]);
    if (!level || !wanderer) return 1;
    std::unique_ptr<Nocthar::CharacterBlueprint> armed = wanderer->Copy();
    armed->startingAbilities.clear();
    for (engine::Template* prefab : level->abilityPrefabs)
        if (prefab && prefab->Path().starts_with("abilities/weapons/")) armed->startingAbilities.push_back(prefab);
    const size_t weapons = armed->startingAbilities.size();
    Nocthar::CrossSceneData::SetCharacterBlueprint(std::move(armed));
    if (!LoadRun("Normal", 5, true)) return 1;

    auto* director = engine::SceneManager::FindObjectOfType<Nocthar::LevelManager>();
    auto* manager = engine::SceneManager::FindObjectOfType<Nocthar::EntityManager>();
    auto* character = engine::SceneManager::FindObjectOfType<Nocthar::MainCharacter>();
    auto* stats = engine::SceneManager::FindObjectOfType<Nocthar::StatsManager>();
    const int limit = director->maxMonstersOnScreen;
    // The field is topped up to the limit every frame from the level's groups in turn,
    // and the character healed, so that every frame is a frame of a full fight.
    size_t group = 0;
    const auto fill = [&] {
        const auto& groups = director->Level()->monsters;
        for (int n = manager->GetActiveMonsterCount(); n < limit; ++n) {
            const auto& kinds = groups[group++ % groups.size()].monsterBlueprints;
            if (!kinds.empty())
                manager->SpawnMonsterRandomPosition(static_cast<int32_t>((group - 1) % groups.size()), kinds[0], 0, 0);
        }
        if (character->CurrentHealth() < character->MaxHealth() * 0.5f) character->GainHealth(character->MaxHealth());
    };
    for (int i = 0; i < warmup; ++i) {
        fill();
        engine::Application::RunFrame(FRAME);
    }
    // What each pool holds before and after. Monsters are made by the top-up between
    // frames, which is not counted.
    const PoolCounts held = CountPools(*manager);
    std::vector<double> frames, cpu;
    frames.reserve(static_cast<size_t>(measured));
    cpu.reserve(static_cast<size_t>(measured));
    uint64_t allocations = 0;
    int living = 0;
    const int killsBefore = stats->MonstersKilled();
    const char* trace = std::getenv("NOCTHAR_TRACE_ALLOCATIONS");
    bench::TraceAllocations(false, trace ? std::atoi(trace) : 0);
    for (int i = 0; i < measured; ++i) {
        fill();
        living += manager->GetActiveMonsterCount();
        const uint64_t before = bench::AllocationCount();
        const auto a = Clock::now();
        const double c = bench::ThreadCpuMs();
        if (trace) bench::TraceAllocations(true);
        engine::Application::RunFrame(FRAME);
        bench::TraceAllocations(false);
        cpu.push_back(bench::ThreadCpuMs() - c);
        const auto b = Clock::now();
        allocations += bench::AllocationCount() - before;
        frames.push_back(Ms(a, b));
    }
    const Stats s = Summarise(frames), sc = Summarise(cpu);
    std::printf("frame at the monster limit (%d) with %zu weapons, %d warm-up and %d measured frames of 1/60 s:\n", limit,
                weapons, warmup, measured);
    std::printf("  p50 / p99 / worst ms: wall %.3f %.3f %.3f, processor %.3f %.3f %.3f\n", s.p50, s.p99, s.worst, sc.p50,
                sc.p99, sc.worst);
    std::printf("  %.1f living on average; %d kills; %.2f allocations a frame\n", static_cast<double>(living) / measured,
                stats->MonstersKilled() - killsBefore, static_cast<double>(allocations) / measured);
    std::printf("  pools that grew during the measured frames:%s\n", PoolsThatGrew(held).c_str());
    std::printf("  the run ended: %s; target: at most 1 ms a frame\n", director->RunEnded() ? "yes (not a fight)" : "no");
    return 0;
}

int SceneLoad(const std::string& mode) {
    if (auto* wanderer = engine::AssetDatabase::Load<Nocthar::CharacterBlueprint>(Nocthar::GameScene::CHARACTERS[0]))
        Nocthar::CrossSceneData::SetCharacterBlueprint(wanderer->Copy());
    // The first load reads the content; the ones measured find it read.
    if (!LoadRun(mode, 9, true)) return 1;
    std::vector<double> loads;
    for (int i = 0; i < 10; ++i) {
        // The last scene's teardown is not the load's.
        engine::Application::Reset();
        const auto a = Clock::now();
        if (!LoadRun(mode, 9, true)) return 1;
        loads.push_back(Ms(a, Clock::now()));
    }
    std::sort(loads.begin(), loads.end());
    std::printf("game scene load, %s: median %.1f ms, worst %.1f ms (of %zu, content already read)\n", mode.c_str(),
                loads[loads.size() / 2], loads.back(), loads.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bench::ConfigureHeadless(FRAME);
    const std::string what = argc > 1 ? argv[1] : "";
    int code = 0;
    if (what.empty() || what == "limit")
        code |= AtTheLimit(argc > 2 && what == "limit" ? std::atoi(argv[2]) : 600,
                           argc > 3 && what == "limit" ? std::max(1, std::atoi(argv[3])) : 3000);
    if (what.empty() || what == "run")
        code |= WholeRun(argc > 2 && what == "run" ? argv[2] : "Normal",
                         argc > 3 && what == "run" ? std::strtoull(argv[3], nullptr, 10) : 9);
    if (what == "load") code |= SceneLoad(argc > 2 ? argv[2] : "Normal");
    engine::Application::Reset();
    return code;
}
