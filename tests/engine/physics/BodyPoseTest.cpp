// Bodies write their poses into transforms every step: what hangs below a body moves
// with it, even when its pose was read (and kept) just before.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestSupport.hpp"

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
