// The battle playground's simulated frame (see support/WeaponsField) with 200 living
// monsters, first with none of the shooting weapons and then with the character owning
// the gun, the machine gun, the bazooka and the shuriken at their top levels, their
// shots, rockets and explosions pooled. Prints p50, p99 and the worst frame, the heap
// allocations of the measured frames after the warm-up, and the shots pooled.
//
//   bench_ShootingWeaponsBench [warm-up frames] [measured frames] [monsters]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "game/abilities/Ability.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/pools/ProjectilePool.hpp"
#include "support/WeaponsField.hpp"

namespace {

int WARMUP = 3000;
int MEASURED = 1000;
const char* const SHOOTERS[] = {"Repeater Pistol", "Orbiting Gatling", "Seeking Bazooka", "Star Volley"};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) WARMUP = std::atoi(argv[1]);
    if (argc > 2) MEASURED = std::max(1, std::atoi(argv[2]));
    const int monsters = argc > 3 ? std::atoi(argv[3]) : 200;
    bench::WeaponsField::Configure();

    std::printf("playground frame (logic and physics, no drawing) with the shooting weapons, %d warm-up and %d measured frames\n",
                WARMUP, MEASURED);
    std::printf("%9s %8s %8s | %23s | %11s %7s %6s\n", "monsters", "weapons", "living", "p50 / p99 / worst ms", "alloc/frame",
                "kills", "shots");
    for (bool armed : {false, true}) {
        bench::WeaponsField field;
        field.Load(monsters);
        // Takes every shooter of the level up to its top level, as picks would.
        if (armed)
            field.Arm([](Nocthar::Ability* a) {
                return std::any_of(std::begin(SHOOTERS), std::end(SHOOTERS),
                                   [&](const char* name) { return a->GetGameObject()->Name() == name; });
            });
        const bench::FieldResult r = field.Measure(WARMUP, MEASURED);
        int shots = 0;
        for (int i = 0; field.Entities()->GetProjectilePool(i); ++i) shots += field.Entities()->GetProjectilePool(i)->CountAll();
        std::printf("%9d %8d %8d | %7.3f %7.3f %7.3f | %11.5f %7d %6d\n", monsters, r.weapons, r.living, r.frame.p50,
                    r.frame.p99, r.frame.worst, r.allocationsPerFrame, r.kills, shots);
    }
    std::printf("targets: at most 1 ms a frame at 200 monsters; 0 allocations a frame\n");
    engine::Application::Reset();
    return 0;
}
