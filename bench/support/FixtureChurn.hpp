#pragma once
// The fixtures the engine's world made and destroyed over a stretch of fixed steps, by
// what made them: each is a proxy in and out of Box2D's broad phase, a cost the bare
// copies never pay.
#include <cstdio>

#include "engine/physics/PhysicsWorld.hpp"

namespace bench {

// "made 3.10 destroyed 3.05 a step; rebuilt for shape 1.20, placement 0.00, matrix 0.00; switched on 1.90 off 1.85"
void PrintFixtureChurn(std::FILE* out, const char* indent, const engine::PhysicsFixtureCounts& before,
                       const engine::PhysicsFixtureCounts& after, double steps);

}  // namespace bench
