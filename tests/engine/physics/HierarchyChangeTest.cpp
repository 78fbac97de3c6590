// Colliders whose place in the hierarchy changes while they are in the world, and
// contact handlers that move, re-layer or switch objects off.
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;

class HierarchyChangeTest : public PhysicsTest {};

TEST_F(HierarchyChangeTest, ColliderLeavesItsBodyWhenAnAncestorBetweenThemMoves) {
    GameObject* body = Place("body", {0, 0});
    Rigidbody2D* rb = AddBody(body);
    GameObject* arm = Place("arm", {1, 0}, body->GetTransform());
    GameObject* hand = Place("hand", {2, 0}, arm->GetTransform());
    CircleCollider2D* c = AddCircle(hand, 0.25f, true);
    Step();
    EXPECT_EQ(c->AttachedRigidbody(), rb);
    // The arm leaves the body: the hand's collider is no part of that body any more.
    arm->GetTransform()->SetParent(nullptr);
    Step();
    EXPECT_EQ(c->AttachedRigidbody(), nullptr);
    rb->SetVelocity({5, 0});
    Step(10);
    std::vector<Collider2D*> found;
    ASSERT_EQ(Physics2D::OverlapCircleAll({2, 0}, 0.1f, LayerMask::All(), found), 1);
    EXPECT_EQ(found[0], c);

    // And it joins the body of the object its ancestor moves under.
    GameObject* other = Place("other", {-5, 0});
    Rigidbody2D* otherRb = AddBody(other);
    arm->GetTransform()->SetParent(other->GetTransform());
    Step();
    EXPECT_EQ(c->AttachedRigidbody(), otherRb);
}

TEST_F(HierarchyChangeTest, HandlersThatMoveRelayerAndToggleObjectsLeaveTheWorldSound) {
    struct Churn : Component {
        GameObject* park = nullptr;
        int hits = 0;
        void OnTriggerEnter(Collider2D* other) override {
            ++hits;
            GameObject* o = other->GetGameObject();
            o->SetLayer(o->Layer() == 0 ? 3 : 0);
            o->GetTransform()->SetParent(park->GetTransform());
            o->SetActive(false);
            o->SetActive(true);
            o->SetActive(false);
            o->SetActive(true);
            Destroy(o);
        }
    };
    GameObject* park = Place("park", {0, 0});
    GameObject* zone = Place("zone", {0, 0});
    AddCircle(zone, 3.0f, true);
    Churn* churn = zone->AddComponent<Churn>();
    churn->park = park;
    for (int i = 0; i < 6; ++i) {
        GameObject* m = Place("m", {static_cast<float>(i) * 0.1f, 0});
        AddBody(m);
        AddCircle(m, 0.2f);
    }
    Step(3);
    EXPECT_EQ(churn->hits, 6);
    EXPECT_EQ(park->ChildCount(), 0u);
}
