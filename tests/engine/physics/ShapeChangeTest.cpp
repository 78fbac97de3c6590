/*
 * Checks when a change to a collider's shape remakes its fixture in the physics world, and that
 * queries and contacts follow the new shape. The tests take a copy of the world's running counts
 * as a mark, change colliders and look at the difference through Since. Overlap queries show the
 * effect at once, while the contact journal shows it after a step. The counts matter as much as
 * the shapes, as they reveal needless remakes.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"
#include "engine/physics/PhysicsWorld.hpp"

using namespace engine;
using namespace physics_test;

namespace {
using Lines = std::vector<std::string>;

// Fixtures made and destroyed, and shape rebuilds, since a mark.
struct Churn {
    uint64_t made, destroyed, rebuilds;
};
// The counts run on for the whole world, so a mark must be a copy taken before the change; only
// the difference has a meaning.
Churn Since(const PhysicsFixtureCounts& mark) {
    const PhysicsFixtureCounts& now = PhysicsWorld::Instance().FixtureCounts();
    return {now.made - mark.made, now.destroyed - mark.destroyed, now.shapeRebuilds - mark.shapeRebuilds};
}
}  // namespace

class ShapeChangeTest : public PhysicsTest {
protected:
    // The names of the colliders' objects an overlap circle finds.
    static Lines Found(Vector2 at, float radius) {
        std::vector<Collider2D*> found;
        Physics2D::OverlapCircleAll(at, radius, LayerMask::All(), found);
        Lines names;
        for (Collider2D* c : found) names.push_back(c->GetGameObject()->Name());
        return names;
    }
};

TEST_F(ShapeChangeTest, ASetterRemakesTheFixtureOnlyWhenTheShapeChanges) {
    GameObject* go = Place("shape", {0, 0});
    AddBody(go);
    CircleCollider2D* circle = AddCircle(go, 0.5f);
    BoxCollider2D* box = AddBox(go, {1, 2});
    box->SetOffset({0.25f, 0});
    struct Case {
        const char* call;
        std::function<void()> run;
        bool remade;
    };
    // The rows run in this order and build on each other: -1 changes nothing only because the row
    // before has set the radius to 0. Sizes are compared exactly, since 2.0000002f is the next
    // float above 2 and still counts as a change.
    const Case cases[] = {
        {"SetRadius to its radius", [&] { circle->SetRadius(0.5f); }, false},
        {"SetRadius to a new one", [&] { circle->SetRadius(0.6f); }, true},
        {"SetRadius to 0", [&] { circle->SetRadius(0); }, true},
        {"SetRadius below 0, held as the 0 it has", [&] { circle->SetRadius(-1); }, false},
        {"SetSize to its size", [&] { box->SetSize({1, 2}); }, false},
        {"SetSize by a hair", [&] { box->SetSize({1, 2.0000002f}); }, true},
        {"SetOffset to its offset", [&] { box->SetOffset({0.25f, 0}); }, false},
        {"SetOffset to a new one", [&] { box->SetOffset({0.25f, 0.5f}); }, true},
        {"SetIsTrigger to its flag", [&] { box->SetIsTrigger(false); }, false},
        {"SetIsTrigger to the other", [&] { box->SetIsTrigger(true); }, true},
    };
    for (const Case& c : cases) {
        const PhysicsFixtureCounts mark = PhysicsWorld::Instance().FixtureCounts();
        c.run();
        const Churn churn = Since(mark);
        // One remake shows up in all three counts: a rebuild, a fixture made and a fixture
        // destroyed.
        const uint64_t once = c.remade ? 1 : 0;
        EXPECT_EQ(churn.rebuilds, once) << c.call;
        EXPECT_EQ(churn.made, once) << c.call;
        EXPECT_EQ(churn.destroyed, once) << c.call;
    }
    // The circle still has a fixture with its radius at 0.
    EXPECT_TRUE(circle->IsInWorld());
    EXPECT_TRUE(box->IsInWorld());
}

TEST_F(ShapeChangeTest, QueriesAndTheNextStepSeeTheLastOfSeveralChanges) {
    GameObject* zone = Place("zone", {0, 0});
    BoxCollider2D* box = AddBox(zone, {0.2f, 0.2f}, true);
    zone->AddComponent<ContactRecorder>();
    GameObject* ball = Place("ball", {2, 0});
    AddBody(ball);
    AddCircle(ball, 0.1f);
    Step();
    // The box ends at x 0.1 and the ball begins at 1.9, so later lines can only come from the
    // changes below.
    EXPECT_EQ(Take(), Lines{});

    // Grown, moved, grown again, then given a size it has: only the last shape counts.
    box->SetSize({1, 1});
    box->SetOffset({1.5f, 0});
    box->SetSize({1.4f, 0.4f});
    box->SetSize({1.4f, 0.4f});
    EXPECT_EQ(Found({0, 0}, 0.05f), Lines{}) << "the old box is gone";
    // The box is centred at 1.5 and 1.4 wide, so it spans 1.5 - 0.7 to 1.5 + 0.7. No step has run
    // yet, so the query itself must see the change.
    EXPECT_EQ(Found({0.85f, 0}, 0.01f), Lines{"zone"}) << "the new box spans x 0.8 to 2.2";
    EXPECT_EQ(Found({1.5f, 0.25f}, 0.01f), Lines{}) << "and y -0.2 to 0.2";
    Step();
    // The new box covers the ball, and the several remakes before the step yield a single enter.
    EXPECT_EQ(Take(), Lines{"zone TE ball"});
    // Back at the origin the box ends at x 0.7, clear of the ball, so the next step reports the
    // exit.
    box->SetOffset({0, 0});
    EXPECT_EQ(Found({2, 0}, 0.05f), Lines{"ball"});
    Step();
    EXPECT_EQ(Take(), Lines{"zone TX ball"});
}

TEST_F(ShapeChangeTest, ChangesWhileOffMakeNothingAndTheFixtureIsMadeOnceAtTheNewShape) {
    GameObject* go = Place("box", {0, 0});
    AddBody(go);
    BoxCollider2D* box = AddBox(go, {0.2f, 0.2f}, true);
    GameObject* inactive = Place("inactive", {0, 0});
    CircleCollider2D* circle = AddCircle(inactive, 0.1f);
    // The two ways of being off are both covered: a disabled collider and an inactive object.
    box->SetEnabled(false);
    inactive->SetActive(false);

    // Taken after both are switched off, so the fixtures that went with that are not counted.
    const PhysicsFixtureCounts mark = PhysicsWorld::Instance().FixtureCounts();
    box->SetSize({2, 2});
    box->SetOffset({3, 0});
    circle->SetRadius(1);
    circle->SetOffset({-3, 0});
    Churn churn = Since(mark);
    // The counts are unsigned, so one zero sum means that none of the three has moved.
    EXPECT_EQ(churn.made + churn.destroyed + churn.rebuilds, 0u);
    EXPECT_FALSE(box->IsInWorld());
    EXPECT_FALSE(circle->IsInWorld());
    EXPECT_EQ(Found({3, 0}, 0.5f), Lines{});

    box->SetEnabled(true);
    inactive->SetActive(true);
    churn = Since(mark);
    // One fixture for each collider, although each was changed twice. Switching on counts as
    // making, not as a rebuild.
    EXPECT_EQ(churn.made, 2u);
    EXPECT_EQ(churn.destroyed + churn.rebuilds, 0u);
    // The box now spans x 2 to 4 and the circle -4 to -2, so each point is inside only with both
    // the new size and the new offset.
    EXPECT_EQ(Found({3.9f, 0}, 0.05f), Lines{"box"});
    EXPECT_EQ(Found({-3.9f, 0}, 0.05f), Lines{"inactive"});
    EXPECT_EQ(Found({0, 0}, 0.5f), Lines{});
}

TEST_F(ShapeChangeTest, AColliderChangedThenDestroyedIsNeitherFoundNorTouched) {
    GameObject* zone = Place("zone", {0, 0});
    CircleCollider2D* circle = AddCircle(zone, 0.1f, true);
    zone->AddComponent<ContactRecorder>();
    GameObject* ball = Place("ball", {1, 0});
    AddBody(ball);
    AddCircle(ball, 0.1f);
    ball->AddComponent<ContactRecorder>();
    Step();
    const PhysicsFixtureCounts mark = PhysicsWorld::Instance().FixtureCounts();
    // The circle now reaches the ball at x 1, so a step would report an enter if the zone were
    // still there.
    circle->SetRadius(2);
    Destroy(zone);
    // No step has run since Destroy, so the query has to skip the waiting zone by itself.
    EXPECT_EQ(Found({1, 0}, 0.5f), Lines{"ball"});
    Step(2);
    EXPECT_EQ(Take(), Lines{});
    const Churn churn = Since(mark);
    EXPECT_EQ(churn.rebuilds, 1u);
    EXPECT_EQ(churn.made, 1u);
    // The first was replaced when the radius changed; the second is its replacement.
    EXPECT_EQ(churn.destroyed, 2u) << "the remade fixture went with its object";
}
