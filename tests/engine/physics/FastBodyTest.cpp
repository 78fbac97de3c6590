#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;

// A body fast enough to cross a thin wall within one step is swept against walls that
// are not dynamic. The engine skips the sweep while the world has no such wall, so a
// wall that appears later, whichever way it comes to be, must bring the sweep back.
class FastBodyTest : public PhysicsTest {};

TEST_F(FastBodyTest, StopsAtAThinWallThatIsNotDynamicHoweverTheWallCameToBe) {
    constexpr float WALL_X = 7.1f;
    struct Case {
        const char* how;
        std::function<void(GameObject*)> make;  // gives the wall its solid shape
    };
    const Case cases[] = {
        {"a collider with no body", [](GameObject* w) { AddBox(w, {0.1f, 4}); }},
        {"a kinematic body",
         [](GameObject* w) {
             AddBody(w, RigidbodyType2D::Kinematic);
             AddBox(w, {0.1f, 4});
         }},
        {"a static body", [](GameObject* w) {
             AddBody(w, RigidbodyType2D::Static);
             AddBox(w, {0.1f, 4});
         }},
        {"a dynamic body turned static",
         [](GameObject* w) {
             Rigidbody2D* rb = AddBody(w);
             AddBox(w, {0.1f, 4});
             Step();  // one step as a dynamic body first
             rb->SetBodyType(RigidbodyType2D::Static);
         }},
        {"a trigger turned solid",
         [](GameObject* w) {
             BoxCollider2D* box = AddBox(w, {0.1f, 4}, true);
             Step();
             box->SetIsTrigger(false);
         }},
        {"a wall switched off and on again",
         [](GameObject* w) {
             AddBox(w, {0.1f, 4});
             Step();
             w->SetActive(false);
             Step();
             w->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject* ball = Place("ball", {0, 0});
        Rigidbody2D* rb = AddBody(ball);
        AddCircle(ball, 0.1f);
        Step(2);  // steps with nothing to sweep against
        GameObject* wall = Place("wall", {WALL_X, 0});
        c.make(wall);
        rb->SetVelocity({100, 0});  // two units a step, Box2D's most: from 6 to 8 past the wall
        Step(5);
        EXPECT_LT(rb->Position().x, WALL_X) << "the ball passed through the wall";
        Destroy(ball);
        Destroy(wall);
        Step();
    }
}
