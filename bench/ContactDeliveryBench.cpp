// A contact-heavy fixed step: 2,000 dynamic circles pressed into a crowd, each on an
// object of ten components of which one listens for collisions. Reports what the
// engine spends collecting and delivering the step's contacts against the bare Box2D
// step of the same world, in one run (both worlds step in alternating slices), and the
// heap allocations of the engine's timed steps.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace {

// Measures the engine's contact handling against plain Box2D by running the same crowd twice.
// BareWorld holds the bodies directly, while BuildEngineWorld makes game objects whose Presser
// steers them; StartPosition and Press are shared, so the two crowds get the same layout and the
// same push. main warms both up by the same number of steps, then times slices of each in turn.
// The engine's share comes from PhysicsWorld::LastStepTimes, read after each frame, and the bare
// share from a clock around the slice.
constexpr int BODIES = 2000;
int WARMUP_STEPS = 150;
constexpr int SLICES = 30;
constexpr int SLICE_STEPS = 20;
constexpr float DT = 0.02f;
constexpr float RADIUS = 0.25f;
constexpr float ACCELERATION = 10.0f;
constexpr float DRAG = 2.5f;

engine::Vector2 StartPosition(int i) {
    // A grid of 45 by 45 has 2,025 places, enough for 2,000 bodies. Body 0 starts at (-15.4,
    // -15.4) and body 1012, in column 22 of row 22, at the centre. The spacing of 0.7 exceeds the
    // diameter of 0.5, so nobody touches at the start.
    const int side = 45;
    return {(i % side - side / 2) * 0.7f, (i / side - side / 2) * 0.7f};
}

// Everyone presses towards the centre, so the crowd stays packed.
engine::Vector2 Press(engine::Vector2 position, engine::Vector2 velocity) {
    // Adds 10 * 0.02 = 0.2 units per second towards the centre in each step: a body at rest at (7,
    // 0) gets the velocity (-0.2, 0).
    return velocity - position.Normalized() * ACCELERATION * DT;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

class BareWorld {
public:
    // Gravity is zero, so only Press drives the crowd. Radius, damping and fixed rotation match
    // what BuildEngineWorld sets, which keeps the two worlds comparable.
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
            // Box2D clones the shape in CreateFixture, so one local circle can serve all bodies
            // and go away with the constructor.
            fd.shape = &circle;
            fd.density = 1;
            b->CreateFixture(&fd);
            bodies_.push_back(b);
        }
    }
    void Step() {
        for (b2Body* b : bodies_) {
            const b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            const engine::Vector2 nv = Press({p.x, p.y}, {v.x, v.y});
            b->SetLinearVelocity(b2Vec2(nv.x, nv.y));
        }
        // Takes the iteration counts from the engine's own constants, so that the solver is asked
        // for the same effort in both worlds.
        world_.Step(DT, engine::PhysicsWorld::VELOCITY_ITERATIONS, engine::PhysicsWorld::POSITION_ITERATIONS);
    }
    int Touching() {
        int n = 0;
        // Box2D's contact list also holds pairs whose bounding boxes merely overlap, hence the
        // test for touching.
        for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching()) ++n;
        return n;
    }

private:
    b2World world_;
    // Plain pointers into world_, which owns the bodies and frees them when it is destroyed.
    std::vector<b2Body*> bodies_;
};

struct Presser : engine::Component {
    // Set by BuildEngineWorld right after the component is added; OnPhysicsStep uses it unchecked,
    // so it must be there before the first step.
    engine::Rigidbody2D* rb = nullptr;
    long touches = 0;
    void OnPhysicsStep() override { rb->SetVelocity(Press(rb->Position(), rb->Velocity())); }
    void OnCollisionStay(const engine::Collision2D&) override { ++touches; }
};

// What else a crowd member carries (health, looks, a brain...): state and no contact hooks.
template <int N>
struct Part : engine::Component {
    // The number N only makes each Part a component type of its own, so an object carries six
    // different ones.
    float state[6] = {};
};

std::vector<Presser*> BuildEngineWorld() {
    std::vector<Presser*> pressers;
    for (int i = 0; i < BODIES; ++i) {
        engine::GameObject* go = engine::GameObject::Create("member");
        go->GetTransform()->SetPosition(engine::Vector3(StartPosition(i), 0));
        go->AddComponent<Part<0>>();
        go->AddComponent<Part<1>>();
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetLinearDrag(DRAG);
        rb->SetFixedRotation(true);
        go->AddComponent<Part<2>>();
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(RADIUS);
        go->AddComponent<Part<3>>();
        go->AddComponent<Part<4>>();
        go->AddComponent<Part<5>>();
        // Nine components are added here, and the object's own Transform makes ten.
        auto* p = go->AddComponent<Presser>();  // the one listener, last of the ten
        p->rb = rb;
        pressers.push_back(p);
    }
    return pressers;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) WARMUP_STEPS = std::atoi(argv[1]);
    bench::ConfigureHeadless(DT);
    engine::Application::Reset();

    BareWorld bare;
    std::vector<Presser*> pressers = BuildEngineWorld();
    for (int i = 0; i < WARMUP_STEPS; ++i) {
        bare.Step();
        engine::Application::RunFrame(DT);
    }
    const engine::PhysicsWorld& world = engine::PhysicsWorld::Instance();
    double bareSeconds = 0, deliverySeconds = 0, contactSeconds = 0, engineWorldSeconds = 0, syncSeconds = 0;
    std::vector<double> ratios;
    uint64_t allocated = 0;
    long touchesBefore = 0;
    // The counters have been running since the warm-up, so their sum is noted here and taken off
    // again after the timed slices.
    for (Presser* p : pressers) touchesBefore += p->touches;
    for (int slice = 0; slice < SLICES; ++slice) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < SLICE_STEPS; ++i) bare.Step();
        auto t1 = std::chrono::steady_clock::now();
        double sliceDelivery = 0;
        // Read after the bare steps, so that only allocations made during the engine's frames are
        // counted.
        const uint64_t before = bench::AllocationCount();
        for (int i = 0; i < SLICE_STEPS; ++i) {
            engine::Application::RunFrame(DT);
            // One reading per frame relies on a frame of length DT holding one physics step.
            sliceDelivery += world.LastStepTimes().delivery;
            contactSeconds += world.LastStepTimes().contacts;
            engineWorldSeconds += world.LastStepTimes().world;
            syncSeconds += world.LastStepTimes().sync;
        }
        allocated += bench::AllocationCount() - before;
        bareSeconds += Seconds(t0, t1);
        deliverySeconds += sliceDelivery;
        // Divides by the bare time of the same slice, so a slow spell of the machine weighs on
        // both sides. With 40 ms of bare steps and 2 ms of delivery the ratio is 0.05.
        ratios.push_back(sliceDelivery / Seconds(t0, t1));
    }
    long touches = -touchesBefore;
    for (Presser* p : pressers) touches += p->touches;
    std::sort(ratios.begin(), ratios.end());
    // 30 slices of 20 steps make 600 steps; a total of 1.2 s would print as 2 ms a step.
    const int steps = SLICES * SLICE_STEPS;
    std::printf("bodies %d with 10 components each, touching contacts at the end %d, collision stays per step %.0f\n",
                BODIES, bare.Touching(), static_cast<double>(touches) / steps);
    std::printf("bare Box2D step           %.3f ms\n", bareSeconds * 1000.0 / steps);
    std::printf("engine: Box2D step        %.3f ms, transform sync %.3f ms\n", engineWorldSeconds * 1000.0 / steps,
                syncSeconds * 1000.0 / steps);
    std::printf("engine: contact pairs     %.3f ms (enter, stay and exit told apart)\n",
                contactSeconds * 1000.0 / steps);
    std::printf("engine: contact delivery  %.3f ms\n", deliverySeconds * 1000.0 / steps);
    // The overall figure divides the sums, while the median is less moved by a single disturbed
    // slice. With 30 sorted ratios, index 15 is the upper of the two middle ones.
    std::printf("delivery / bare step      %.3f overall, %.3f median of %d slices (target at most 0.10)\n",
                deliverySeconds / bareSeconds, ratios[ratios.size() / 2], SLICES);
    std::printf("pairs + delivery / bare   %.3f\n", (contactSeconds + deliverySeconds) / bareSeconds);
    std::printf("allocations in %d engine steps: %llu\n", steps, static_cast<unsigned long long>(allocated));
    engine::Application::Reset();
    return 0;
}
