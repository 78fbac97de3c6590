#pragma once
// The battle playground as the weapon benchmarks measure it: its simulated frame (every
// hook, routine and physics step of the scene, nothing drawn) at a number of living
// monsters, frames of 0.02 s, the crowd killed at the playground's strike beat and
// coming back from its pools, a magnet every two seconds, the character kept alive and
// no level-up dialog (game time never stops). Weapons are taken to their top level as
// picks would take them.
//
// NOCTHAR_TRACE_ALLOCATIONS=N in the environment prints the call stacks of the first N
// allocations of the measured frames to stderr.
#include <functional>
#include <vector>

#include "support/FrameStats.hpp"

namespace Nocthar {
class Ability;
class AbilityManager;
class EntityManager;
class MainCharacter;
class StatsManager;
}  // namespace Nocthar

namespace bench {

struct FieldResult {
    FrameStats frame;
    double allocationsPerFrame = 0;
    int living = 0, kills = 0, weapons = 0;
};

class WeaponsField {
public:
    static constexpr float DT = 0.02f;

    // Sets up the engine for headless frames of DT; once per process.
    static void Configure();
    // A fresh playground at the given crowd; exits the process if the scene does not load.
    void Load(int monsters);
    // Every ability of the level that the filter takes, picked until it can go no
    // higher and handed back to the owned pool; how many were taken.
    int Arm(const std::function<bool(Nocthar::Ability*)>& take);
    // The warm-up frames, then the measured ones, timed and their allocations counted.
    FieldResult Measure(int warmup, int measured);

    Nocthar::EntityManager* Entities() const { return manager; }
    Nocthar::AbilityManager* Abilities() const { return abilities; }

private:
    void Step();

    Nocthar::EntityManager* manager = nullptr;
    Nocthar::StatsManager* stats = nullptr;
    Nocthar::MainCharacter* player = nullptr;
    Nocthar::AbilityManager* abilities = nullptr;
    int frame = 0;
    int weapons = 0;
};

}  // namespace bench
