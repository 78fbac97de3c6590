// The scripted player's choice of way must be exactly the plain one: the first highest
// score of the ring, then the first best turn to strike if it is good enough. A seeded
// run repeats only if every frame's choice is the same to the bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "game/scenes/RunAutoplaySteering.hpp"

using engine::Vector2;
using Nocthar::RunAutoplaySteering;

namespace {

// The plain weighing: every direction and every turn scored in full, in order.
Vector2 PlainChoice(const RunAutoplaySteering& s, float reach, bool sideways) {
    Vector2 best{};
    float bestScore = -1e30f;
    for (int i = 0; i < RunAutoplaySteering::DIRECTIONS; ++i) {
        const Vector2 u = RunAutoplaySteering::Direction(i);
        if (const float v = s.Score(u); v > bestScore) {
            bestScore = v;
            best = u;
        }
    }
    if (reach < 0) return best;
    Vector2 aim{};
    float aimScore = -1e30f;
    for (const RunAutoplaySteering::Threat& m : s.threats) {
        const Vector2 to = m.position - s.position;
        const float d = to.Magnitude();
        if (!(d < reach) || d < 1e-4f) continue;
        Vector2 u = to * (1 / d);
        if (sideways) {
            if (std::abs(to.y) > 0.45f) continue;
            u = Vector2{to.x > 0 ? 0.5f : -0.5f, best.y >= 0 ? 0.866f : -0.866f};
        }
        if (const float v = s.Score(u); v > aimScore) {
            aimScore = v;
            aim = u;
        }
    }
    return aimScore > bestScore - s.weights.aimCost ? aim : best;
}

bool SameBits(Vector2 a, Vector2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Scene {
    const char* name;
    int threats;
    float spread;  // threats lie within this of the character
    float shots;   // the share of them that are shots (not monsters)
    RunAutoplaySteering::Weights weights;
};

// A crowd about the character at a place far from the origin (where rounding is
// coarser), moving threats, and what draws it, from the seed.
void Fill(RunAutoplaySteering& s, const Scene& scene, std::mt19937& random) {
    std::uniform_real_distribution<float> unit(-1, 1), share(0, 1);
    s.position = {412.37f + 3 * unit(random), -288.91f + 3 * unit(random)};
    s.speed = 1.6f + share(random);
    s.weights = scene.weights;
    s.threats.clear();
    for (int i = 0; i < scene.threats; ++i) {
        RunAutoplaySteering::Threat t;
        t.position = s.position + Vector2{unit(random), unit(random)} * scene.spread;
        t.monster = share(random) >= scene.shots;
        t.velocity = t.monster && share(random) < 0.9f ? Vector2{} : Vector2{unit(random), unit(random)} * 4.0f;
        t.reach = t.monster ? 1.15f + share(random) : 0.7f;
        const float span = t.reach + (s.speed + t.velocity.Magnitude()) * 0.54f;
        t.near = (t.position - s.position).SqrMagnitude() < span * span;
        s.threats.push_back(t);
    }
    // Monsters stacked on one point score the same turns.
    if (scene.threats > 4) s.threats[3].position = s.threats[2].position;
    s.gem = share(random) < 0.3f ? Vector2{} : Vector2{unit(random), unit(random)}.Normalized();
    s.close = share(random) < 0.5f ? 0 : 2 * share(random);
    s.closeIn = share(random) < 0.2f;
    s.hunt = share(random) < 0.5f ? Vector2{} : Vector2{unit(random), unit(random)}.Normalized();
    s.heading = RunAutoplaySteering::Direction(static_cast<int>(share(random) * 23.99f));
    s.wander = Vector2{unit(random), unit(random)}.Normalized();
}

}  // namespace

TEST(RunAutoplaySteeringTest, ChoosesExactlyThePlainWeighingsWayFrameAfterFrame) {
    const RunAutoplaySteering::Weights usual{};
    RunAutoplaySteering::Weights heavy = usual;
    heavy.flee = 10;
    heavy.crowd = 1;
    heavy.aimCost = 0.01f;
    RunAutoplaySteering::Weights reckless = usual;  // losses that raise a score
    reckless.flee = -2;
    reckless.crowd = -0.5f;
    RunAutoplaySteering::Weights picky = usual;
    picky.aimCost = 1e31f;  // every turn counts, even with no turn at all
    RunAutoplaySteering::Weights flat{0, 4.5f, 0, 0, 0, 0, 0, 0.8f};  // every way ties
    // In this order, so that a scene starts where the last left the steering (ties
    // after a frame whose best way was not the first).
    const Scene scenes[] = {
        {"alone", 0, 5, 0, usual},
        {"a few about", 6, 4, 0.2f, usual},
        {"in the thick of a crowd", 180, 3, 0.1f, usual},
        {"at the edge of a crowd", 150, 6, 0.1f, usual},
        {"under fire", 60, 3.5f, 0.8f, usual},
        {"heavy weights", 120, 3, 0.2f, heavy},
        {"nothing to choose", 30, 3, 0, flat},
        {"negative weights", 120, 3, 0.2f, reckless},
        {"a turn at any cost", 40, 3, 0.2f, picky},
        {"nothing to choose", 30, 3, 0, flat},
    };
    struct Aim {
        float reach;
        bool sideways;
    };
    const Aim aims[] = {{-1, false}, {1.3f, false}, {6, false}, {1.8f, true}};
    std::mt19937 random(20261227);
    for (const Aim& aim : aims) {
        // One steering kept over frames, as the player keeps it: what it remembers of
        // the last frame must never change the answer.
        RunAutoplaySteering steering;
        for (const Scene& scene : scenes)
            for (int frame = 0; frame < 40; ++frame) {
                Fill(steering, scene, random);
                const Vector2 plain = PlainChoice(steering, aim.reach, aim.sideways);
                const Vector2 chosen = steering.Choose(aim.reach, aim.sideways);
                ASSERT_TRUE(SameBits(plain, chosen))
                    << scene.name << ", reach " << aim.reach << (aim.sideways ? " sideways" : "") << ", frame " << frame
                    << ": plain (" << plain.x << ", " << plain.y << ") chosen (" << chosen.x << ", " << chosen.y << ")";
            }
        }
}

TEST(RunAutoplaySteeringTest, AThreatAheadTurnsItAwayAndAGemDrawsIt) {
    RunAutoplaySteering s;
    s.position = {0, 0};
    s.speed = 1.6f;
    // A monster straight ahead to the right, a gem to the left.
    s.threats.push_back({{0.8f, 0}, {}, 1.15f, true, true});
    s.gem = {-1, 0};
    const Vector2 away = s.Choose(-1, false);
    EXPECT_LT(away.x, -0.9f);
    // The same monster in reach of a weapon that strikes where the character looks:
    // the character turns to it when the turn costs little.
    s.weights.aimCost = 100;
    const Vector2 turn = s.Choose(1.3f, false);
    EXPECT_NEAR(turn.x, 1, 1e-6f);
    EXPECT_NEAR(turn.y, 0, 1e-6f);
}
