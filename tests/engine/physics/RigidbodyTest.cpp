/*
 * Checks how a rigidbody moves, damps, collides and stays in step with its object's transform.
 * Each test builds its bodies, runs fixed steps of 0.02 seconds and compares velocity and position
 * with values worked out by hand. Two rules recur in the numbers: a step divides velocity by 1 +
 * drag * 0.02, then moves the body by the new velocity. Between steps both the transform and the
 * body may be written, and the other side has to follow.
 */
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;

namespace {
// Full thrust in +x each physics step, the way the movers accelerate.
struct Thruster : Component {
    // Must be set before the first step, since the hook uses it without a check.
    Rigidbody2D* rb = nullptr;
    float acceleration = 10;
    Vector2 direction{1, 0};
    // Adds to the current velocity instead of replacing it, so drag and earlier pushes still
    // count. Within the hook DeltaTime has to be the fixed step: 10 * 0.02 adds 0.2.
    void OnPhysicsStep() override { rb->SetVelocity(rb->Velocity() + direction * acceleration * Time::DeltaTime()); }
};
}  // namespace

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, DragFromSpeedSettlesThrustAtAccelerationOverDrag) {
    GameObject* go = Place("mover", {0, 0});
    Rigidbody2D* rb = AddBody(go);
    AddCircle(go, 0.2f);
    rb->SetLinearDrag(10.0f / (2.0f * 2.0f));
    EXPECT_FLOAT_EQ(rb->LinearDrag(), 2.5f);
    auto* t = go->AddComponent<Thruster>();
    t->rb = rb;

    // The hook runs before the world steps, so the first step already carries the push.
    const float expected[] = {0.190476f, 0.371882f, 0.544650f};
    float x = 0;
    for (float v : expected) {
        Step();
        EXPECT_NEAR(rb->Velocity().x, v, 1e-6f);
        // The position advances by the velocity after the push and the damping, not by the one
        // before the step.
        x += v * 0.02f;
        EXPECT_NEAR(go->GetTransform()->Position().x, x, 1e-6f);
    }
    Step(600);
    // Speed settles where a step's push equals its loss: v = (v + 0.2) / 1.05 gives v = 4, which
    // is acceleration over drag. After 600 steps the remaining difference is far below the
    // tolerance.
    EXPECT_NEAR(rb->Velocity().x, 4.0f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, KnockbackAddsSquareRootOfDragAtOnce) {
    GameObject* go = Place("mover", {0, 0});
    Rigidbody2D* rb = AddBody(go);
    AddCircle(go, 0.2f);
    rb->SetLinearDrag(2.5f);
    rb->SetVelocity({1, 0});
    Step();
    const Vector2 before = rb->Velocity();
    EXPECT_NEAR(before.x, 1.0f / 1.05f, 1e-6f);

    const Vector2 k{0.5f, -1};
    // The square root of 2.5 is 1.5811388, so x gains about 0.79 and y gets -1.58. The sum is
    // readable at once, before any step.
    rb->SetVelocity(rb->Velocity() + k * std::sqrt(rb->LinearDrag()));
    EXPECT_NEAR(rb->Velocity().x, before.x + 0.5f * 1.5811388f, 1e-6f);
    EXPECT_NEAR(rb->Velocity().y, -1.5811388f, 1e-6f);
    // The next step damps the knocked velocity like any other.
    Step();
    EXPECT_NEAR(rb->Velocity().y, -1.5811388f / 1.05f, 1e-6f);
}

TEST_F(RigidbodyTest, TransformMovedByCodeTeleportsTheBodyKeepingVelocity) {
    GameObject* go = Place("mover", {0, 0});
    Rigidbody2D* rb = AddBody(go);
    AddCircle(go, 0.2f);
    rb->SetVelocity({1, 0});
    Step();
    EXPECT_NEAR(go->GetTransform()->Position().x, 0.02f, 1e-6f);

    // Written between steps, so the next step has to start from here: 5 + 1 * 0.02 = 5.02, with
    // the velocity unchanged.
    go->GetTransform()->SetPosition({5, 5, 3});
    Step();
    EXPECT_NEAR(rb->Position().x, 5.02f, 1e-5f);
    EXPECT_NEAR(rb->Position().y, 5.0f, 1e-6f);
    EXPECT_NEAR(go->GetTransform()->Position().x, 5.02f, 1e-5f);
    EXPECT_FLOAT_EQ(go->GetTransform()->Position().z, 3.0f);  // depth is the transform's own
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-6f);
}

TEST_F(RigidbodyTest, SetPositionMovesBodyAndTransformAtOnce) {
    GameObject* go = Place("mover", {0, 0});
    Rigidbody2D* rb = AddBody(go);
    AddCircle(go, 0.2f);
    Step();
    rb->SetPosition({-2, 7});
    // Both sides must agree before any step runs, and exactly, as nothing has been integrated yet.
    EXPECT_EQ(rb->Position(), Vector2(-2, 7));
    EXPECT_EQ(go->GetTransform()->Position().XY(), Vector2(-2, 7));
    rb->SetRotation(30);
    EXPECT_NEAR(rb->Rotation(), 30.0f, 1e-4f);
    EXPECT_NEAR(go->GetTransform()->Rotation(), 30.0f, 1e-4f);
    Step();
    // The step must not take the transform change made by SetPosition for a new move, nor shift a
    // body at rest.
    EXPECT_EQ(rb->Position(), Vector2(-2, 7));
}

TEST_F(RigidbodyTest, KinematicAndStaticBodiesFollowTheirTransforms) {
    GameObject* k = Place("kinematic", {0, 0});
    Rigidbody2D* kb = AddBody(k, RigidbodyType2D::Kinematic);
    AddCircle(k, 0.2f);
    GameObject* s = Place("static", {3, 0});
    Rigidbody2D* sb = AddBody(s, RigidbodyType2D::Static);
    AddCircle(s, 0.2f);
    kb->SetVelocity({0, 2});
    Step();
    // A kinematic body is carried by its own velocity: 2 * 0.02 = 0.04.
    EXPECT_NEAR(k->GetTransform()->Position().y, 0.04f, 1e-6f);
    k->GetTransform()->SetPosition({1, 1, 0});
    s->GetTransform()->SetPosition({4, -4, 0});
    Step();
    EXPECT_NEAR(kb->Position().x, 1.0f, 1e-6f);
    // The new place is taken first and the velocity applied after it: 1 + 0.04. The static body
    // just lands on its transform.
    EXPECT_NEAR(kb->Position().y, 1.04f, 1e-6f);
    EXPECT_EQ(sb->Position(), Vector2(4, -4));
}

TEST_F(RigidbodyTest, ABodyTypeChangedOnTheWayDecidesWhetherStepsMoveItsTransform) {
    struct Case {
        const char* name;
        RigidbodyType2D from, to;
        bool moves;
    };
    const Case cases[] = {
        {"static to kinematic", RigidbodyType2D::Static, RigidbodyType2D::Kinematic, true},
        {"static to dynamic", RigidbodyType2D::Static, RigidbodyType2D::Dynamic, true},
        {"dynamic to static", RigidbodyType2D::Dynamic, RigidbodyType2D::Static, false},
        {"kinematic to static", RigidbodyType2D::Kinematic, RigidbodyType2D::Static, false},
    };
    std::vector<std::pair<GameObject*, Rigidbody2D*>> made;
    float y = 0;
    for (const Case& c : cases) {
        // Switched on with its first type set, as a template's body is made.
        GameObject* go = Place(c.name, {0, y});
        // Off before the body is added, so the body first becomes active with its starting type
        // and the circle already in place.
        go->SetActive(false);
        made.push_back({go, AddBody(go, c.from)});
        AddCircle(go, 0.2f);
        go->SetActive(true);
        // Rows 3 apart keep the circles of radius 0.2 from ever touching.
        y += 3;
    }
    Step();
    for (size_t i = 0; i < made.size(); ++i) {
        made[i].second->SetBodyType(cases[i].to);
        // Set on all four, so the bodies that became static have a reason to move if the change of
        // type were missed.
        made[i].second->SetVelocity({2, 0});
    }
    Step(2);
    for (size_t i = 0; i < made.size(); ++i) {
        const float x = made[i].first->GetTransform()->Position().x;
        // Two steps at speed 2 give 2 * 2 * 0.02 = 0.08. A body turned static has to stay at
        // exactly 0.
        if (cases[i].moves) EXPECT_NEAR(x, 0.08f, 1e-6f) << cases[i].name;
        else EXPECT_EQ(x, 0.0f) << cases[i].name;
    }
}

TEST_F(RigidbodyTest, FieldsKeptWhileTheBodyIsOffAndAppliedWhenItReturns) {
    GameObject* go = Place("mover", {0, 0});
    Rigidbody2D* rb = AddBody(go);
    AddCircle(go, 0.2f);
    rb->SetVelocity({3, 0});
    go->SetActive(false);
    EXPECT_EQ(rb->Velocity(), Vector2(3, 0));
    // Set while the body is off. The first step after its return must use both the kept velocity
    // and this drag: 3 / (1 + 0.02).
    rb->SetLinearDrag(1);
    go->SetActive(true);
    Step();
    EXPECT_NEAR(rb->Velocity().x, 3.0f / 1.02f, 1e-6f);
}

TEST_F(RigidbodyTest, FixedRotationKeepsAnOffCentreHitFromTurningTheBody) {
    for (bool fixed : {false, true}) {
        // Starts each round from an empty scene, so the bodies of the round before cannot get in
        // the way.
        Application::Reset();
        GameObject* a = Place("a", {0, 0});
        Rigidbody2D* ra = AddBody(a);
        ra->SetFixedRotation(fixed);
        AddBox(a, {1, 1});
        // At y 0.45 the ball meets the box's left side near its top corner, since the box reaches
        // up to 0.5. Such a hit turns the box unless its rotation is fixed. The gap of 1.4 is
        // crossed in about 4 of the 20 steps.
        GameObject* b = Place("b", {-2, 0.45f});
        Rigidbody2D* rbb = AddBody(b);
        AddCircle(b, 0.1f);
        rbb->SetVelocity({20, 0});
        Step(20);
        if (fixed) EXPECT_FLOAT_EQ(a->GetTransform()->Rotation(), 0.0f);
        else EXPECT_GT(std::fabs(a->GetTransform()->Rotation()), 0.5f);
    }
}

TEST_F(RigidbodyTest, MassDecidesHowMuchAHitPushes) {
    // A body of mass 1 at speed 2 runs into a resting one; without bounce they go on together.
    struct Case {
        float restingMass;
        float sharedSpeed;
    };
    // The shared speed follows from momentum: 1 * 2 = (1 + resting mass) * v, giving 1 for equal
    // masses and 2 / 101 for a mass of 100.
    for (const Case c : {Case{1, 1.0f}, Case{100, 2.0f / 101.0f}}) {
        Application::Reset();
        GameObject* resting = Place("resting", {1.5f, 0});
        Rigidbody2D* r = AddBody(resting);
        r->SetMass(c.restingMass);
        AddCircle(resting, 0.5f);
        GameObject* mover = Place("mover", {0, 0});
        Rigidbody2D* m = AddBody(mover);
        AddCircle(mover, 0.5f);
        m->SetVelocity({2, 0});
        // The circles start 0.5 apart and close by 0.04 a step, so they meet after about 13 steps
        // and the rest lets the contact settle.
        Step(30);
        EXPECT_FLOAT_EQ(r->Mass(), c.restingMass);
        // Allows 2 percent plus a small fixed part, because the solver only comes close to the
        // ideal speed.
        EXPECT_NEAR(r->Velocity().x, c.sharedSpeed, 0.02f * c.sharedSpeed + 1e-3f);
        EXPECT_NEAR(m->Velocity().x, c.sharedSpeed, 0.02f * c.sharedSpeed + 1e-3f);
    }
}
