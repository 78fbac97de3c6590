// The scripted player's choice of way in a crowd: one steering kept over a stream of
// frames, as a run keeps it, each frame a crowd about the character like those of a
// Hard run at the monster limit (about 150 monsters within 6 units, a few shots).
// Prints ns per frame's choice, for the ring alone and with a turn to strike.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/scenes/RunAutoplaySteering.hpp"

using engine::Vector2;
using Nocthar::RunAutoplaySteering;

namespace {

struct Frame {
    Vector2 position;
    float speed;
    std::vector<RunAutoplaySteering::Threat> threats;
    Vector2 gem, hunt, heading, wander;
    float close;
};

// The crowd lies to one side of the character, thicker the farther in, as a crowd at
// the limit follows a character that runs at its edge.
std::vector<Frame> Frames(int monsters, int shots, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1, 1), share(0, 1);
    std::vector<Frame> frames(64);
    for (Frame& f : frames) {
        f.position = {412.37f + 3 * unit(random), -288.91f + 3 * unit(random)};
        f.speed = 2.56f;
        const Vector2 side = Vector2{unit(random), unit(random)}.Normalized();
        for (int i = 0; i < monsters + shots; ++i) {
            RunAutoplaySteering::Threat t;
            const bool monster = i < monsters;
            const Vector2 offset = Vector2{unit(random), unit(random)} * 6.0f;
            t.position = f.position + (monster ? offset + side * (3 * share(random)) : offset * 0.5f);
            t.monster = monster;
            t.velocity = monster ? Vector2{} : Vector2{unit(random), unit(random)} * 4.0f;
            t.reach = monster ? 1.15f : 0.7f;
            const float span = t.reach + (f.speed + t.velocity.Magnitude()) * 0.54f;
            t.near = (t.position - f.position).SqrMagnitude() < span * span;
            f.threats.push_back(t);
        }
        f.gem = Vector2{unit(random), unit(random)}.Normalized();
        f.hunt = share(random) < 0.5f ? Vector2{} : Vector2{unit(random), unit(random)}.Normalized();
        f.heading = RunAutoplaySteering::Direction(static_cast<int>(share(random) * 23.99f));
        f.wander = Vector2{unit(random), unit(random)}.Normalized();
        f.close = share(random) < 0.5f ? 0 : share(random);
    }
    return frames;
}

void Choose(benchmark::State& state) {
    const std::vector<Frame> frames = Frames(static_cast<int>(state.range(0)), 8, 20261227);
    const float reach = state.range(1) ? 1.3f : -1;
    RunAutoplaySteering steering;
    size_t i = 0;
    for (auto _ : state) {
        const Frame& f = frames[i++ % frames.size()];
        steering.position = f.position;
        steering.speed = f.speed;
        steering.threats = f.threats;
        steering.gem = f.gem;
        steering.close = f.close;
        steering.hunt = f.hunt;
        steering.heading = f.heading;
        steering.wander = f.wander;
        benchmark::DoNotOptimize(steering.Choose(reach, false));
    }
}
BENCHMARK(Choose)->ArgNames({"monsters", "turn"})->Args({60, 0})->Args({150, 0})->Args({150, 1})->Args({200, 1});

}  // namespace

BENCHMARK_MAIN();
