// The battle playground's simulated frame (see support/WeaponsField) at 200 living
// monsters, with the character owning the grenade, fire-bottle, gravity-well and
// boomerang throwers at their top level, against the same field without them. Prints
// p50, p99 and the worst frame, the heap allocations of the measured frames after the
// warm-up, and how many thrown objects were in the air at the end.
//
//   bench_ThrownWeaponsBench [warm-up frames] [measured frames] [monsters]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/abilities/weapons/BoomerangAbility.hpp"
#include "game/abilities/weapons/ThrowableAbility.hpp"
#include "game/battle/boomerangs/Boomerang.hpp"
#include "game/battle/throwables/Throwable.hpp"
#include "support/WeaponsField.hpp"

namespace {

int WARMUP = 3000;
int MEASURED = 1000;

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) WARMUP = std::atoi(argv[1]);
    if (argc > 2) MEASURED = std::max(1, std::atoi(argv[2]));
    const int monsters = argc > 3 ? std::atoi(argv[3]) : 200;
    bench::WeaponsField::Configure();

    std::printf("playground frame (logic and physics, no drawing) at %d monsters, %d warm-up and %d measured frames\n",
                monsters, WARMUP, MEASURED);
    std::printf("%10s %8s | %23s | %11s %7s %8s %10s\n", "throwers", "living", "frame p50 / p99 / worst ms",
                "alloc/frame", "kills", "thrown", "boomerangs");
    for (bool withThrowers : {false, true}) {
        bench::WeaponsField field;
        field.Load(monsters);
        // Every thrower the level offers, picked until it can go no higher.
        if (withThrowers)
            field.Arm([](Nocthar::Ability* a) {
                return dynamic_cast<Nocthar::ThrowableAbility*>(a) || dynamic_cast<Nocthar::BoomerangAbility*>(a);
            });
        const bench::FieldResult r = field.Measure(WARMUP, MEASURED);
        const auto thrown = static_cast<int>(engine::SceneManager::FindObjectsOfType<Nocthar::Throwable>().size());
        const auto boomerangs = static_cast<int>(engine::SceneManager::FindObjectsOfType<Nocthar::Boomerang>().size());
        std::printf("%10d %8d | %7.3f %7.3f %7.3f | %11.5f %7d %8d %10d\n", r.weapons, r.living, r.frame.p50, r.frame.p99,
                    r.frame.worst, r.allocationsPerFrame, r.kills, thrown, boomerangs);
    }
    std::printf("targets: at most 1 ms a frame at 200 monsters; 0 allocations a frame\n");
    engine::Application::Reset();
    return 0;
}
