// 2,000 dynamic circles chasing a moving point, pressing into a crowd with contacts
// between them: milliseconds per fixed step through the engine (hooks, world step,
// transform sync, contact events) against the same world stepped through Box2D
// directly, in one run. Also counts heap allocations during the engine's timed steps.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <box2d/box2d.h>

#include "support/AllocationCounter.hpp"
#include "support/Headless.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace {


// BareWorld and the engine's chasers share these constants, StartPosition, Target and Chase, so a
// change here reaches both sides and the ratio still compares equal work. Each side keeps its own
// step count from zero, step_ and engineStep. The two follow the same target only while each
// RunFrame(DT) makes exactly one physics step. main builds both worlds, warms them up together,
// times them in alternating slices, then prints the totals.
constexpr int BODIES = 2000;
int WARMUP_STEPS = 150;
constexpr int SLICES = 30;
constexpr int SLICE_STEPS = 20;
constexpr float DT = 0.02f;
constexpr float RADIUS = 0.25f;
constexpr float ACCELERATION = 10.0f;
// At 4 units per second, drag takes 2.5 * 4 = 10 units per second squared, which cancels
// ACCELERATION.
constexpr float DRAG = 2.5f;  // settles at 4 units per second

// Lays the bodies out row by row on a 45 by 45 grid centred on the origin; its 2,025 cells hold
// all 2,000. The 0.7 spacing exceeds the 0.5 diameter, so no circles overlap at the start. Body 0
// lands at (-15.4, -15.4), and body 1999 (column 19, row 44) at (-2.1, 15.4).
engine::Vector2 StartPosition(int i) {
    const int side = 45;
    return {(i % side - side / 2) * 0.7f, (i / side - side / 2) * 0.7f};
}

// The point circles the origin at radius 6 and 0.3 radians per second, so it moves at 1.8 units
// per second, slower than the chasers' settling speed of 4, and they can catch it and crowd
// together.
engine::Vector2 Target(int step) {
    const float t = step * DT;
    return {6.0f * std::cos(0.3f * t), 6.0f * std::sin(0.3f * t)};
}

// Adds 10 * 0.02 = 0.2 units per second towards the target. Drag is left to each world's own
// damping, so it must not be applied here too.
engine::Vector2 Chase(engine::Vector2 position, engine::Vector2 velocity, engine::Vector2 target) {
    return velocity + (target - position).Normalized() * ACCELERATION * DT;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// ---- bare Box2D ----

class BareWorld {
public:
    BareWorld() : world_(b2Vec2(0, 0)) {
        b2CircleShape circle;
        circle.m_radius = RADIUS;
        for (int i = 0; i < BODIES; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            const engine::Vector2 p = StartPosition(i);
            def.position.Set(p.x, p.y);
            def.linearDamping = DRAG;
            def.fixedRotation = true;
            b2Body* b = world_.CreateBody(&def);
            b2FixtureDef fd;
            // CreateFixture clones the shape, so one local circle serves every body.
            fd.shape = &circle;
            fd.density = 1;
            b->CreateFixture(&fd);
            bodies_.push_back(b);
        }
    }
    void Step() {
        // The target is read once, before any body moves, and the count then advances: the first
        // step uses Target(0), as the engine's does.
        const engine::Vector2 target = Target(step_++);
        for (b2Body* b : bodies_) {
            const b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            const engine::Vector2 nv = Chase({p.x, p.y}, {v.x, v.y}, target);
            b->SetLinearVelocity(b2Vec2(nv.x, nv.y));
        }
        world_.Step(DT, 8, 3);
    }
    int Touching() {
        int n = 0;
        // The list also holds pairs whose bounding boxes merely overlap, hence the IsTouching
        // test.
        for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching()) ++n;
        return n;
    }

private:
    b2World world_;
    // Pointers only: world_ owns the bodies and frees them when it is destroyed.
    std::vector<b2Body*> bodies_;
    int step_ = 0;
};

// ---- through the engine ----

int engineStep = 0;

struct Chaser : engine::Component {
    // Must be set before the first physics step, as OnPhysicsStep uses it unchecked.
    engine::Rigidbody2D* rb = nullptr;
    long touches = 0;
    void OnPhysicsStep() override { rb->SetVelocity(Chase(rb->Position(), rb->Velocity(), Target(engineStep))); }
    void OnCollisionStay(const engine::Collision2D&) override { ++touches; }
};

struct StepCounter : engine::Component {
    void OnPhysicsStep() override { ++engineStep; }
};

std::vector<Chaser*> BuildEngineWorld() {
    std::vector<Chaser*> chasers;
    for (int i = 0; i < BODIES; ++i) {
        engine::GameObject* go = engine::GameObject::Create("chaser");
        go->GetTransform()->SetPosition(engine::Vector3(StartPosition(i), 0));
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetLinearDrag(DRAG);
        rb->SetFixedRotation(true);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(RADIUS);
        auto* c = go->AddComponent<Chaser>();
        c->rb = rb;
        chasers.push_back(c);
    }
    // Counts after the chasers, so each step's target is the one the bare world uses.
    engine::GameObject::Create("clock")->AddComponent<StepCounter>();
    return chasers;
}

}  // namespace


int main(int argc, char** argv) {
    // Text that is not a number gives 0, which skips the warm-up. The default 150 steps are 3
    // simulated seconds.
    if (argc > 1) WARMUP_STEPS = std::atoi(argv[1]);
    bench::ConfigureHeadless(DT);
    engine::Application::Reset();

    // Both worlds live side by side and run in alternating slices, so that a busy
    // machine slows both alike.
    BareWorld bare;
    std::vector<Chaser*> chasers = BuildEngineWorld();
    for (int i = 0; i < WARMUP_STEPS; ++i) {
        bare.Step();
        engine::Application::RunFrame(DT);
    }
    double bareSeconds = 0, engineSeconds = 0;
    uint64_t allocated = 0;
    std::vector<double> ratios;
    // Start values far above any real slice time, so the first slice replaces them.
    double bestBare = 1e9, bestEngine = 1e9;
    for (int slice = 0; slice < SLICES; ++slice) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < SLICE_STEPS; ++i) bare.Step();
        auto t1 = std::chrono::steady_clock::now();
        // The count is read around the engine's frames alone, so growth of the ratios vector below
        // stays out of it.
        const uint64_t before = bench::AllocationCount();
        for (int i = 0; i < SLICE_STEPS; ++i) engine::Application::RunFrame(DT);
        auto t2 = std::chrono::steady_clock::now();
        allocated += bench::AllocationCount() - before;
        bareSeconds += Seconds(t0, t1);
        engineSeconds += Seconds(t1, t2);
        ratios.push_back(Seconds(t1, t2) / Seconds(t0, t1));
        bestBare = std::min(bestBare, Seconds(t0, t1));
        bestEngine = std::min(bestEngine, Seconds(t1, t2));
    }
    // Includes the warm-up's stays, as the counters are never cleared. Summed before the Reset
    // below, while the chasers are still in use.
    long touches = 0;
    for (Chaser* c : chasers) touches += c->touches;
    // Sorted for the median: with 30 slices, index 15 is the upper of the two middle values. A few
    // disturbed slices hardly move it, while they do shift the overall ratio.
    std::sort(ratios.begin(), ratios.end());
    // 30 slices of 20 make 600 timed steps, so 0.6 s in total prints as 1.000 ms per step.
    const int steps = SLICES * SLICE_STEPS;
    std::printf("bodies %d, touching contacts at the end %d, collision stays received %ld\n", BODIES,
                bare.Touching(), touches);
    std::printf("bare Box2D step  %.3f ms\n", bareSeconds * 1000.0 / steps);
    std::printf("engine step      %.3f ms\n", engineSeconds * 1000.0 / steps);
    std::printf("best slices      %.3f ms bare, %.3f ms engine\n", bestBare * 1000.0 / SLICE_STEPS,
                bestEngine * 1000.0 / SLICE_STEPS);
    std::printf("ratio            %.3f overall, %.3f median of %d slices, %.3f of the best slices (target at most 1.3)\n",
                engineSeconds / bareSeconds, ratios[ratios.size() / 2], SLICES, bestEngine / bestBare);
    std::printf("allocations in %d engine steps: %llu\n", steps, static_cast<unsigned long long>(allocated));
    engine::Application::Reset();
    return 0;
}
