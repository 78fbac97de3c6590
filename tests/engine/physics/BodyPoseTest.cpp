// Bodies write their poses into transforms every step: what hangs below a body moves
// with it, even when its pose was read (and kept) just before.
#include <string>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestSupport.hpp"
#include "engine/physics/PhysicsBody.hpp"
#include "engine/physics/PhysicsWorld.hpp"

using namespace engine;
using namespace physics_test;

class BodyPoseTest : public PhysicsTest {};

TEST_F(BodyPoseTest, ObjectsBelowABodyFollowItsPhysicsMoves) {
    GameObject* ball = Place("ball", {0, 0});
    Rigidbody2D* rb = AddBody(ball);
    AddCircle(ball, 0.25f);
    GameObject* glow = Place("glow", {0, 0}, ball->GetTransform());
    glow->GetTransform()->SetLocalPosition({1, 0, 0});
    rb->SetVelocity({5, 0});
    for (int i = 0; i < 5; ++i) {
        const float before = glow->GetTransform()->Position().x;
        Step();
        const float body = ball->GetTransform()->Position().x;
        EXPECT_GT(body, 0.0f);
        EXPECT_NEAR(glow->GetTransform()->Position().x, body + 1, 1e-5f) << "step " << i;
        EXPECT_GT(glow->GetTransform()->Position().x, before) << "step " << i;
        EXPECT_NEAR(glow->GetTransform()->TransformPoint({}).x, body + 1, 1e-5f) << "step " << i;
    }
}

namespace {

// The world box of a collider's fixture as Box2D holds it (not the transform's idea
// of where it should be).
Bounds2D FixtureBounds(const Collider2D* c) {
    for (b2Body* b = PhysicsWorld::Instance().World().GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetUserData().pointer != reinterpret_cast<uintptr_t>(c)) continue;
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
            // Box2D rounds a polygon's corners by its skin; the box is the shape's own.
            const float skin = f->GetShape()->m_type == b2Shape::e_polygon ? f->GetShape()->m_radius : 0.0f;
            const b2Vec2 centre = box.GetCenter(), half = box.GetExtents();
            return {{centre.x, centre.y}, {half.x - skin, half.y - skin}};
        }
    }
    ADD_FAILURE() << "no fixture for the collider";
    return {};
}

void ExpectFixtureWhereTransformsPutIt(const Collider2D* c, const std::string& what) {
    const Bounds2D want = c->Bounds(), got = FixtureBounds(c);
    EXPECT_NEAR(got.center.x, want.center.x, 1e-4f) << what;
    EXPECT_NEAR(got.center.y, want.center.y, 1e-4f) << what;
    EXPECT_NEAR(got.extents.x, want.extents.x, 1e-4f) << what;
    EXPECT_NEAR(got.extents.y, want.extents.y, 1e-4f) << what;
}

}  // namespace

TEST_F(BodyPoseTest, AFixedRotationKeepsTheRotationCodeGaveTheTransform) {
    // 47.1 degrees does not survive a trip through radians and back unchanged.
    ASSERT_NE(47.1f * DEG2RAD * RAD2DEG, 47.1f);
    GameObject* crate = Place("crate", {0, 0});
    crate->GetTransform()->SetRotation(47.1f);
    Rigidbody2D* rb = AddBody(crate);
    rb->SetFixedRotation(true);
    AddBox(crate, {0.5f, 0.5f});
    rb->SetVelocity({3, 1});
    for (int i = 0; i < 10; ++i) {
        Step();
        ASSERT_EQ(crate->GetTransform()->Rotation(), 47.1f) << "step " << i;
    }
    EXPECT_GT(crate->GetTransform()->Position().x, 0.5f);
    // Turned by code, it keeps the new rotation the same way.
    crate->GetTransform()->SetRotation(-23.7f);
    Step(3);
    EXPECT_EQ(crate->GetTransform()->Rotation(), -23.7f);
    EXPECT_NEAR(rb->Rotation(), -23.7f, 1e-4f);
}

TEST_F(BodyPoseTest, ABodyThatTurnsStillWritesItsTurnBack) {
    GameObject* wheel = Place("wheel", {0, 0});
    Rigidbody2D* rb = AddBody(wheel);
    AddBox(wheel, {0.5f, 0.5f});
    wheel->GetTransform()->SetRotation(10);
    Step();
    for (b2Body* b = PhysicsWorld::Instance().World().GetBodyList(); b; b = b->GetNext())
        if (reinterpret_cast<PhysicsBody*>(b->GetUserData().pointer)->rigidbody == rb) b->SetAngularVelocity(2);
    Step(5);
    EXPECT_GT(wheel->GetTransform()->Rotation(), 20.0f);
    EXPECT_NEAR(wheel->GetTransform()->Rotation(), rb->Rotation(), 1e-3f);
}

// A body that moves by physics leaves its colliders' shapes as they were; every change
// of the poses between a collider and its body, of the body's scale or of a scale
// above it places the shape again at the next step.
TEST_F(BodyPoseTest, ShapesFollowEveryPoseChangeBetweenColliderAndBody) {
    struct Case {
        const char* what;
        void (*edit)(Transform* holder, Transform* middle, Transform* leaf, Transform* body);
    };
    const Case cases[] = {
        {"the collider's object moved", [](Transform*, Transform*, Transform* leaf, Transform*) {
             leaf->SetLocalPosition({0.5f, -0.75f, 0});
         }},
        {"the collider's object moved in world terms", [](Transform*, Transform*, Transform* leaf, Transform* body) {
             leaf->SetPosition(body->Position() + Vector3(-1, 0.5f, 0));
         }},
        {"the collider's object turned", [](Transform*, Transform*, Transform* leaf, Transform*) {
             leaf->SetLocalRotation(30);
         }},
        {"the collider's object grew", [](Transform*, Transform*, Transform* leaf, Transform*) {
             leaf->SetLocalScale({2, 0.5f, 1});
         }},
        {"an object between them moved", [](Transform*, Transform* middle, Transform*, Transform*) {
             middle->SetLocalPosition({-0.5f, 1, 0});
         }},
        {"an object between them turned", [](Transform*, Transform* middle, Transform*, Transform*) {
             middle->Rotate(45);
         }},
        {"the body's object grew", [](Transform*, Transform*, Transform*, Transform* body) {
             body->SetLocalScale({1.5f, 1.5f, 1});
         }},
        {"an object above the body grew", [](Transform* holder, Transform*, Transform*, Transform*) {
             holder->SetLocalScale({0.5f, 0.5f, 1});
         }},
        {"the collider's object changed depth only", [](Transform*, Transform*, Transform* leaf, Transform*) {
             leaf->SetLocalPosition(leaf->LocalPosition() + Vector3(0, 0, 2));
         }},
    };
    for (const Case& c : cases) {
        GameObject* holder = Place("holder", {0, 0});
        GameObject* runner = Place("runner", {1, 2}, holder->GetTransform());
        Rigidbody2D* rb = AddBody(runner);
        rb->SetFixedRotation(true);
        AddCircle(runner, 0.25f);
        GameObject* middle = Place("middle", {1, 2}, runner->GetTransform());
        GameObject* leaf = Place("leaf", {2, 2}, middle->GetTransform());
        BoxCollider2D* box = AddBox(leaf, {0.4f, 0.2f}, true);
        box->SetOffset({0, 0.1f});
        rb->SetVelocity({4, -2});
        Step(3);
        ExpectFixtureWhereTransformsPutIt(box, std::string(c.what) + ": before, moved by physics");
        c.edit(holder->GetTransform(), middle->GetTransform(), leaf->GetTransform(), runner->GetTransform());
        Step();
        ExpectFixtureWhereTransformsPutIt(box, c.what);
        Step(2);
        ExpectFixtureWhereTransformsPutIt(box, std::string(c.what) + ": steps later");
        Destroy(holder);
        Step();
    }
}

// Writes of a body's object that keep its kept pose: a depth written after every step
// (as sorting by height does), a move by code and a write of the same place. The body
// follows only what moved it, and what hangs below follows every write.
TEST_F(BodyPoseTest, WritesOnAKeptPoseReachTheBodyAndWhatHangsBelow) {
    struct Case {
        const char* what;
        Vector3 by;  // added to the object's world position after the step
        bool bodyJumps;
    };
    const Case cases[] = {
        {"depth only", {0, 0, 0.4f}, false},
        {"moved by code", {1.5f, -0.5f, 0}, true},
        {"the same place again", {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        GameObject* runner = Place("runner", {0, 0});
        Rigidbody2D* rb = AddBody(runner);
        AddCircle(runner, 0.25f);
        GameObject* glow = Place("glow", {0, 0}, runner->GetTransform());
        glow->GetTransform()->SetLocalPosition({1, 0, -0.5f});
        Transform* t = runner->GetTransform();
        rb->SetVelocity({5, 0});
        Step();
        for (int i = 0; i < 4; ++i) {
            const std::string what = std::string(c.what) + ", step " + std::to_string(i);
            const Vector3 p = t->Position();
            glow->GetTransform()->Position();  // kept, so that the write must reach it
            t->SetPosition(p + c.by);
            const Vector3 q = t->Position();
            EXPECT_NEAR(q.x, p.x + c.by.x, 1e-5f) << what;
            EXPECT_NEAR(q.z, p.z + c.by.z, 1e-5f) << what;
            const Vector3 g = glow->GetTransform()->Position();
            EXPECT_NEAR(g.x, q.x + 1, 1e-5f) << what;
            EXPECT_NEAR(g.y, q.y, 1e-5f) << what;
            EXPECT_NEAR(g.z, q.z - 0.5f, 1e-5f) << what;
            Step();
            // One step of 0.02 s at about 5 units a second from where the body was put.
            const float from = c.bodyJumps ? q.x : p.x;
            EXPECT_NEAR(rb->Position().x, from + 0.1f, 0.01f) << what;
            EXPECT_NEAR(t->Position().x, rb->Position().x, 1e-5f) << what;
            EXPECT_NEAR(t->Position().y, rb->Position().y, 1e-5f) << what;
            EXPECT_NEAR(t->Position().z, q.z, 1e-5f) << what;
            EXPECT_NEAR(glow->GetTransform()->Position().x, rb->Position().x + 1, 1e-5f) << what;
            EXPECT_NEAR(glow->GetTransform()->Position().z, q.z - 0.5f, 1e-5f) << what;
        }
        Destroy(runner);
        Step();
    }
}
