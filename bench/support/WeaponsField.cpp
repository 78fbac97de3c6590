/*
 * Plays the playground scene frame by frame and reports how long the frames took, how much they
 * allocated and how many monsters died. Load has to come before Arm and Measure, since it fills
 * the scene pointers that those use without a check, and Configure before Load. Arm adds to the
 * weapon count that Measure copies into its result. Warm-up and measured frames both go through
 * Step, so they do the same work and share one frame counter.
 */
#include "support/WeaponsField.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/run/StatsManager.hpp"
#include "game/scenes/PlaygroundDirector.hpp"
#include "game/scenes/PlaygroundScene.hpp"
#include "support/AllocationCounter.hpp"
#include "support/Headless.hpp"

namespace bench {

namespace {
constexpr int MAGNET_FRAMES = 100;
using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
}  // namespace

void WeaponsField::Configure() {
    bench::ConfigureHeadless(DT);
}

void WeaponsField::Load(int monsters) {
    engine::Application::Reset();
    // Seeded before the scene loads, so that numbers drawn while it loads also come from the fixed
    // sequence.
    engine::Random::Seed(11);
    const int index = engine::SceneManager::BuildIndexOf(Nocthar::PlaygroundScene::NAME);
    if (index < 0 || !engine::SceneManager::LoadSceneNow(index)) {
        std::fprintf(stderr, "the playground scene does not load\n");
        std::exit(1);
    }
    auto* director = engine::SceneManager::FindObjectOfType<Nocthar::PlaygroundDirector>();
    manager = engine::SceneManager::FindObjectOfType<Nocthar::EntityManager>();
    stats = engine::SceneManager::FindObjectOfType<Nocthar::StatsManager>();
    player = engine::SceneManager::FindObjectOfType<Nocthar::MainCharacter>();
    abilities = engine::SceneManager::FindObjectOfType<Nocthar::AbilityManager>();
    if (!director || !manager || !stats || !player || !abilities) {
        std::fprintf(stderr, "the playground lacks a part the benchmark needs\n");
        std::exit(1);
    }
    director->SetTargetMonsters(monsters);
    director->SetSpawnsPerSecond(0);
    director->SetHitSound(nullptr);
    director->SetLootInterval(0);  // chest loot is made and destroyed, not pooled
    director->SetDirectMovement(true);
    // One strike target for each 50 monsters, but no fewer than 3: a crowd of 1000 gives 20, a
    // crowd of 100 gives 3.
    director->SetStrike(0.1f, 5.5f, std::max(3, monsters / 50));
    // No level-up dialog: game time must keep running for every measured frame.
    player->abilitySelectionDialog = nullptr;
    player->GainHealth(0);
    frame = 0;
    weapons = 0;
    // The pools exist from the scene's start: weapons are taken after it.
    engine::Application::RunFrame(DT);
}

int WeaponsField::Arm(const std::function<bool(Nocthar::Ability*)>& take) {
    std::vector<Nocthar::Ability*> taken;
    for (Nocthar::Ability* a : abilities->NewAbilities())
        if (take(a)) taken.push_back(a);
    // The inner loop ends only when RequirementsMet turns false, so Select must bring an ability
    // nearer to its limit.
    for (Nocthar::Ability* a : taken)
        while (a->RequirementsMet()) a->Select();
    // Owned now: handed back, they go to the owned pool and the inventory row.
    abilities->ReturnAbilities(taken);
    // The field sums over several calls of Arm, while the return value counts this call alone.
    weapons += static_cast<int>(taken.size());
    return static_cast<int>(taken.size());
}

void WeaponsField::Step() {
    if (player->CurrentHealth() < player->MaxHealth() * 0.5f) player->GainHealth(player->MaxHealth());
    // The counter is not reset between warm-up and measuring: after 250 warm-up frames the first
    // magnet falls in measured frame 50.
    if (++frame % MAGNET_FRAMES == 0) manager->CollectAllCoinsAndGems();
    engine::Application::RunFrame(DT);
}

FieldResult WeaponsField::Measure(int warmup, int measured) {
    for (int i = 0; i < warmup; ++i) Step();
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(measured));
    // Read after the warm-up, so that its kills are not counted.
    const int killsBefore = stats->MonstersKilled();
    uint64_t allocations = 0;
    const char* trace = std::getenv("NOCTHAR_TRACE_ALLOCATIONS");
    // Unset, or text that atoi reads as 0, keeps tracing off in the loop below.
    const int traceLimit = trace ? std::atoi(trace) : 0;
    TraceAllocations(false, traceLimit);
    for (int i = 0; i < measured; ++i) {
        const uint64_t before = AllocationCount();
        if (traceLimit > 0) TraceAllocations(true);
        // The clock is read inside the counter and trace calls, so their cost is not part of the
        // frame's time.
        const auto a = Clock::now();
        Step();
        const auto b = Clock::now();
        TraceAllocations(false);
        allocations += AllocationCount() - before;
        ms.push_back(Ms(a, b));
    }
    FieldResult r;
    r.frame = Summarise(ms);
    r.allocationsPerFrame = ms.empty() ? 0 : static_cast<double>(allocations) / static_cast<double>(ms.size());
    // The crowd as it stands after the last frame, not an average.
    r.living = manager->GetActiveMonsterCount();
    r.kills = stats->MonstersKilled() - killsBefore;
    r.weapons = weapons;
    return r;
}

}  // namespace bench
