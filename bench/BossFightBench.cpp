// The game scene's simulated frame (every hook, routine and physics step, nothing
// drawn) while a level's final boss fights the character: rings of bullets, shotgun
// fans, grenades and charges, all from the shared pools. The regular waves are held
// back, so the frame is the boss's. Prints p50, p99 and the worst frame, and the heap
// allocations of the measured frames after the warm-up, per level (the run director's
// health check every 20 seconds builds its report's strings).
//
// NOCTHAR_TRACE_ALLOCATIONS=N in the environment prints the call stacks of the first N
// allocations of the measured frames to stderr.
//
//   bench_BossFightBench [warm-up frames] [measured frames]
//
// The run's settings and preferences go to a temporary folder, never the user's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/AllocationCounter.hpp"
#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "engine/core/Time.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/battle/monsters/BossMonster.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/LevelManager.hpp"
#include "game/scenes/GameScene.hpp"
#include "support/FrameStats.hpp"
#include "support/Headless.hpp"

namespace {

// The shot and grenade pools grow to the fight's busiest moment within the warm-up.
int WARMUP = 9000;
int MEASURED = 3000;
constexpr float DT = 0.02f;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

using Stats = bench::FrameStats;
using bench::Summarise;

struct Result {
    Stats frame;
    double allocationsPerFrame;
    float damageTaken;
};

Result Run(const char* mode) {
    engine::Application::Reset();
    engine::Random::Seed(5);
    Nocthar::CrossSceneData::SetPlayMode(mode);
    // A final boss's volley can take more than a whole health bar in one frame; healed
    // every frame, the character only has to outlast the worst single frame.
    if (auto* wanderer = engine::AssetDatabase::Load<Nocthar::CharacterBlueprint>(Nocthar::GameScene::CHARACTERS[0])) {
        std::unique_ptr<Nocthar::CharacterBlueprint> sturdy = wanderer->Copy();
        sturdy->hp = 100000;
        Nocthar::CrossSceneData::SetCharacterBlueprint(std::move(sturdy));
    }
    if (!engine::SceneManager::LoadSceneNow(Nocthar::GameScene::BUILD_INDEX)) {
        std::fprintf(stderr, "the game scene does not load\n");
        std::exit(1);
    }
    auto* director = engine::SceneManager::FindObjectOfType<Nocthar::LevelManager>();
    auto* player = engine::SceneManager::FindObjectOfType<Nocthar::MainCharacter>();
    Nocthar::AbilitySelectionDialog* dialog = director->abilitySelectionDialog;
    director->maxMonstersOnScreen = 0;
    engine::Application::RunFrame(DT);
    director->Step(director->Level()->levelTime + 0.1f - director->LevelTime());
    auto* boss = dynamic_cast<Nocthar::BossMonster*>(director->CurrentBoss());
    if (!boss) {
        std::fprintf(stderr, "no final boss came\n");
        std::exit(1);
    }
    // The character stands, takes no ability and cannot fall: the frame stays the same
    // kind of frame, and game time never stops.
    float taken = 0;
    const auto frame = [&] {
        if (dialog && dialog->MenuOpen()) dialog->Close();
        if (player->CurrentHealth() < player->MaxHealth()) {
            taken += player->MaxHealth() - player->CurrentHealth();
            player->GainHealth(player->MaxHealth());
        }
        engine::Application::RunFrame(DT);
    };
    for (int i = 0; i < WARMUP; ++i) frame();

    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(MEASURED));
    const uint64_t before = bench::AllocationCount();
    const char* trace = std::getenv("NOCTHAR_TRACE_ALLOCATIONS");
    bench::TraceAllocations(false, trace ? std::atoi(trace) : 0);
    for (int i = 0; i < MEASURED; ++i) {
        const auto a = Clock::now();
        if (trace) bench::TraceAllocations(true);
        frame();
        bench::TraceAllocations(false);
        ms.push_back(Ms(a, Clock::now()));
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    if (!boss->Alive() || director->RunEnded() || engine::Time::TimeScale() != 1) {
        std::fprintf(stderr, "the fight did not last: boss %d, ended %d, time scale %g\n", boss->Alive(), director->RunEnded(),
                     engine::Time::TimeScale());
        std::exit(1);
    }
    return {Summarise(ms), static_cast<double>(allocations) / MEASURED, taken};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) WARMUP = std::atoi(argv[1]);
    if (argc > 2) MEASURED = std::max(1, std::atoi(argv[2]));
    char folder[] = "/tmp/nocthar-bossbench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    engine::Config::SetUserPath(std::string(folder) + "/settings.json");
    engine::PlayerPrefs::SetStorePath(std::string(folder) + "/prefs.sqlite");
    bench::ConfigureHeadless(DT);

    std::printf("game scene frame with the final boss fighting the standing character (no drawing), %d warm-up and %d measured frames\n",
                WARMUP, MEASURED);
    std::printf("%7s | %23s | %11s | %12s\n", "level", "p50 / p99 / worst ms", "alloc/frame", "damage taken");
    for (const char* mode : {"Normal", "Hard"}) {
        const Result r = Run(mode);
        std::printf("%7s | %7.3f %7.3f %7.3f | %11.3f | %12.0f\n", mode, r.frame.p50, r.frame.p99, r.frame.worst,
                    r.allocationsPerFrame, r.damageTaken);
    }
    std::printf("targets: 0 allocations a frame\n");
    engine::Application::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
