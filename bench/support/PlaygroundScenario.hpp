#pragma once
// The battle playground as the battle benchmarks run it: the field filled at once
// with a number of monsters of every kind and kept at it, a strike at a steady beat
// that kills the nearest ones within reach (more of them in a bigger crowd), the
// character steered along its path and kept alive, so that every frame is the same
// kind of frame, and a magnet every two seconds that pulls in the gems and coins
// dropped away from the character, so that their number levels off.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/pools/MonsterPool.hpp"
#include "game/battle/pools/Pool.hpp"
#include "game/run/StatsManager.hpp"
#include "game/scenes/PlaygroundDirector.hpp"
#include "game/scenes/PlaygroundScene.hpp"

namespace bench {

struct PlaygroundScenario {
    static constexpr int MAGNET_FRAMES = 100;
    static constexpr float STRIKE_INTERVAL = 0.1f;
    static constexpr float STRIKE_RADIUS = 5.5f;

    Nocthar::PlaygroundDirector* director = nullptr;
    Nocthar::EntityManager* manager = nullptr;
    Nocthar::StatsManager* stats = nullptr;
    Nocthar::MainCharacter* player = nullptr;
    int strikeTargets = 0;
    int frame = 0;

    // False (said on stderr) when the scene does not load.
    bool Load(int monsters, uint64_t seed = 11) {
        engine::Application::Reset();
        engine::Random::Seed(seed);
        const int index = engine::SceneManager::BuildIndexOf(Nocthar::PlaygroundScene::NAME);
        if (index < 0 || !engine::SceneManager::LoadSceneNow(index)) {
            std::fprintf(stderr, "the playground scene does not load\n");
            return false;
        }
        director = engine::SceneManager::FindObjectOfType<Nocthar::PlaygroundDirector>();
        manager = engine::SceneManager::FindObjectOfType<Nocthar::EntityManager>();
        stats = engine::SceneManager::FindObjectOfType<Nocthar::StatsManager>();
        player = engine::SceneManager::FindObjectOfType<Nocthar::MainCharacter>();
        if (!director || !manager || !stats || !player) {
            std::fprintf(stderr, "the playground scene lacks its director, manager, statistics or character\n");
            return false;
        }
        strikeTargets = std::max(3, monsters / 50);
        director->SetTargetMonsters(monsters);
        director->SetSpawnsPerSecond(0);
        director->SetHitSound(nullptr);
        director->SetLootInterval(0);  // chest loot is made and destroyed, not pooled
        director->SetDirectMovement(true);
        director->SetStrike(STRIKE_INTERVAL, STRIKE_RADIUS, strikeTargets);
        player->GainHealth(0);
        // Level-ups still come, but without their dialog, which would stop the clock
        // until it is answered.
        player->abilitySelectionDialog = nullptr;
        frame = 0;
        return true;
    }

    // Before each frame: the character healed when low, the magnet on its beat.
    void BeforeFrame() {
        if (player->CurrentHealth() < player->MaxHealth() * 0.5f) player->GainHealth(player->MaxHealth());
        if (++frame % MAGNET_FRAMES == 0) manager->CollectAllCoinsAndGems();
    }

    // A level-up dialog stops the clock; a measured frame must not be one of those.
    static bool Paused() { return engine::Time::TimeScale() == 0; }

    // Every pool under the entity manager with the elements it made (with
    // NOCTHAR_POOL_SIZES=1 in the environment, the benchmarks print them at the end).
    void PrintPools(FILE* out) const {
        std::vector<Nocthar::Pool*> pools;
        manager->GetGameObject()->GetComponentsInChildren<Nocthar::Pool>(pools, true);
        for (const Nocthar::Pool* p : pools)
            std::fprintf(out, "  pool %-40s %6d made\n", p->Prefab() ? p->Prefab()->Path().c_str() : "(none)",
                         p->CountAll());
    }

    int Pooled() const {
        int made = 0;
        for (int i = 0; manager->GetMonsterPool(i); ++i) made += manager->GetMonsterPool(i)->CountAll();
        return made;
    }
};

}  // namespace bench
