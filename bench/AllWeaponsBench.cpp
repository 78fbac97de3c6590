// The battle playground's simulated frame (see support/WeaponsField) at 200 living
// monsters with the character owning every weapon of the level at its top level (the
// blades, the books, the aura, the shooters and the throwers), against the same field
// without them. Prints p50, p99 and the worst frame and the heap allocations of the
// measured frames after the warm-up.
//
//   bench_AllWeaponsBench [warm-up frames] [measured frames] [monsters]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.hpp"
#include "game/scenes/PlaygroundDirector.hpp"
#include "support/WeaponsField.hpp"

namespace {

// Fourteen weapons fill their pools (fires, wells, shots, fragments) and the monsters'
// listener lists slowly: 160 s of game time bring them to their peak.
int WARMUP = 8000;
int MEASURED = 1000;

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) WARMUP = std::atoi(argv[1]);
    if (argc > 2) MEASURED = std::max(1, std::atoi(argv[2]));
    const int monsters = argc > 3 ? std::atoi(argv[3]) : 200;
    bench::WeaponsField::Configure();

    std::printf("playground frame (logic and physics, no drawing) at %d monsters with every weapon, %d warm-up and %d measured frames\n",
                monsters, WARMUP, MEASURED);
    std::printf("%8s %8s | %23s | %11s %7s\n", "weapons", "living", "frame p50 / p99 / worst ms", "alloc/frame", "kills");
    for (bool armed : {false, true}) {
        bench::WeaponsField field;
        field.Load(monsters);
        if (armed)
            field.Arm([](Nocthar::Ability* a) {
                return Nocthar::PlaygroundDirector::WeaponFamily(a) != Nocthar::PlaygroundDirector::NO_FAMILY;
            });
        const bench::FieldResult r = field.Measure(WARMUP, MEASURED);
        std::printf("%8d %8d | %7.3f %7.3f %7.3f | %11.5f %7d\n", r.weapons, r.living, r.frame.p50, r.frame.p99,
                    r.frame.worst, r.allocationsPerFrame, r.kills);
    }
    std::printf("targets: at most 1 ms a frame at 200 monsters; 0 allocations a frame\n");
    engine::Application::Reset();
    return 0;
}
