/*
 * Checks three small helpers that write to the transform of their object: depth from height, a
 * steady spin, and following another transform. The depth and follow helpers act after the
 * per-frame step, so they see where other objects have moved in the same frame. A test component
 * that moves its object in that step makes a wrong order show up in the result.
 */
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/foundations/helpers/GoToTransform.hpp"
#include "game/foundations/helpers/Rotator.hpp"
#include "game/foundations/helpers/ZPositioner.hpp"
#include "support/EngineTest.hpp"

using engine::GameObject;
using engine::Vector3;
using namespace Nocthar;

namespace {
// Moves its object during the per-frame step, before the late step of the helpers.
struct Mover : engine::Component {
    Vector3 step;
    void OnUpdate() override { GetTransform()->SetPosition(GetTransform()->Position() + step); }
};
}  // namespace

class TransformHelpersTest : public testing_support::EngineTest {};

TEST_F(TransformHelpersTest, DepthFollowsHeightRelativeToThePlayer) {
    auto* player = GameObject::Create("player");
    player->GetTransform()->SetPosition({0, 2, 0});
    auto* thing = GameObject::Create("thing");
    thing->GetTransform()->SetPosition({4, -1, 0});
    auto* z = thing->AddComponent<ZPositioner>();
    z->Init(player->GetTransform());
    Frame();
    // Depth is a hundredth of the height above the player: (-1 - 2) x 0.01 = -0.03. The x and y
    // values must stay untouched.
    EXPECT_FLOAT_EQ(thing->GetTransform()->Position().z, -0.03f);
    EXPECT_FLOAT_EQ(thing->GetTransform()->Position().x, 4);
    EXPECT_FLOAT_EQ(thing->GetTransform()->Position().y, -1);

    // From here the given height 5 replaces the object's own: (5 - 2) x 0.01 = 0.03, and it stays
    // so when the object moves to y = 40.
    z->ManuallySetZByY(5);
    Frame();
    EXPECT_FLOAT_EQ(thing->GetTransform()->Position().z, 0.03f);
    thing->GetTransform()->SetPosition({4, 40, 0});
    Frame();
    EXPECT_FLOAT_EQ(thing->GetTransform()->Position().z, 0.03f);

    z->AutomaticallySetZ();
    Frame();
    // Back on its own height: (40 - 2) x 0.01 = 0.38.
    EXPECT_FLOAT_EQ(thing->GetTransform()->Position().z, 0.38f);
}

TEST_F(TransformHelpersTest, DepthUsesPositionsAfterThePerFrameStep) {
    auto* player = GameObject::Create("player");
    player->AddComponent<Mover>()->step = {0, 1, 0};
    auto* thing = GameObject::Create("thing");
    thing->AddComponent<ZPositioner>()->Init(player->GetTransform());
    Frame();
    // The player moved to y = 1 in this frame's per-frame step.
    EXPECT_FLOAT_EQ(thing->GetTransform()->Position().z, -0.01f);
}

TEST_F(TransformHelpersTest, RotatorSpinsClockwiseByScaledTime) {
    auto* spinner = GameObject::Create("spinner");
    spinner->AddComponent<Rotator>()->rotationSpeed = 2;
    Frame(0.25);
    // Speed 2 over 0.25 seconds turns 50 degrees, so one unit of speed is 100 degrees per second;
    // the negative sign is clockwise.
    EXPECT_NEAR(spinner->GetTransform()->Rotation(), -50.0f, 1e-4f);
    engine::Time::SetTimeScale(0);
    Frame(0.25);
    EXPECT_NEAR(spinner->GetTransform()->Rotation(), -50.0f, 1e-4f);
}

TEST_F(TransformHelpersTest, GoToTransformTakesTheTargetsPositionAfterItMoved) {
    auto* target = GameObject::Create("target");
    target->GetTransform()->SetPosition({1, 2, 3});
    target->AddComponent<Mover>()->step = {1, 0, 0};
    auto* follower = GameObject::Create("follower");
    follower->AddComponent<GoToTransform>()->targetTransform = target->GetTransform();
    Frame();
    // The x of 2 includes the target's step of this frame; a follower that ran too early would
    // stand at 1. The target's z is taken over as well.
    EXPECT_EQ(follower->GetTransform()->Position(), (Vector3{2, 2, 3}));
}
