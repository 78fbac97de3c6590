/*
 * Checks what overlap queries, circle casts and collider bounds report for scenes whose distances
 * are worked out by hand. The overlap tests place objects, run a query into the fixture's shared
 * result vector and compare object names, so the order of the results counts as well as their
 * number. No physics step is run here: the queries have to see colliders as they stand right after
 * being added, moved or switched off.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;

class QueryTest : public PhysicsTest {
protected:
    // Keeps the order in which the query left the colliders, so a comparison with a list also
    // checks the sorting.
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (Collider2D* c : found) n.push_back(c->GetGameObject()->Name());
        return n;
    }
    // Reused from query to query. The expected lists hold only the latest results, so a query must
    // replace the contents and not append.
    std::vector<Collider2D*> found;
};

TEST_F(QueryTest, OverlapCircleFindsTriggersAndSolidsOnTheMaskInCreationOrder) {
    // Made before "a" and without a body, yet expected first: neither the body nor the distance to
    // the centre affects the order.
    GameObject* c = Place("c", {0.9f, 0});
    AddCircle(c, 0.2f, true);  // edge 0.1 inside a radius of 1
    GameObject* a = Place("a", {0, 0});
    AddBody(a);
    AddCircle(a, 0.3f);
    GameObject* far = Place("far", {1.3f, 0});
    AddCircle(far, 0.2f);  // edge 0.1 outside
    GameObject* box = Place("box", {0, -1.4f});
    AddBox(box, {1, 1});  // top edge at -0.9
    // Well inside the circle at about 0.28 from its centre, so only the layer mask can leave it
    // out.
    GameObject* other = Place("other", {0.2f, 0.2f});
    other->SetLayer(5);
    AddCircle(other, 0.1f);

    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1, LayerMask::All(), found), 4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "a", "box", "other"}));
    Physics2D::OverlapCircleAll({0, 0}, 1, LayerMask::Of(0), found);
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "a", "box"}));
    Physics2D::OverlapCircleAll({0, 0}, 1, LayerMask::Of(5), found);
    EXPECT_EQ(Names(), (std::vector<std::string>{"other"}));
    // A default mask holds no layer, so nothing is found although four colliders overlap.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1, LayerMask(), found), 0);
}

TEST_F(QueryTest, QueriesSkipCollidersThatAreOffOrBeingDestroyed) {
    GameObject* a = Place("a", {0, 0});
    CircleCollider2D* ca = AddCircle(a, 0.3f);
    GameObject* b = Place("b", {0.1f, 0});
    AddCircle(b, 0.3f, true);
    GameObject* d = Place("d", {-0.1f, 0});
    AddCircle(d, 0.3f);
    ca->SetEnabled(false);
    // No frame runs between this call and the query, so the collider has to be skipped while its
    // object is still waiting to go.
    Destroy(d);
    Physics2D::OverlapCircleAll({0, 0}, 0.5f, LayerMask::All(), found);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
    b->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.5f, LayerMask::All(), found), 0);
    // Switching the collider back on is enough for the next query to find it, with no step
    // between.
    ca->SetEnabled(true);
    Physics2D::OverlapCircleAll({0, 0}, 0.5f, LayerMask::All(), found);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
}

TEST_F(QueryTest, OverlapBoxTurnsByItsAngle) {
    // About 1.41 from the origin, within the long box's half length of 2, so only the box's angle
    // decides whether it is hit.
    GameObject* diagonal = Place("diagonal", {1, 1});
    AddCircle(diagonal, 0.05f);
    GameObject* onAxis = Place("onAxis", {1.2f, 0});
    AddCircle(onAxis, 0.05f);
    GameObject* turnedBox = Place("turnedBox", {-1.2f, 1.2f});
    turnedBox->GetTransform()->SetRotation(45);
    AddBox(turnedBox, {0.2f, 0.2f});

    // A long thin box through the origin: 4 long, 0.2 wide.
    struct Case {
        float angle;
        std::vector<std::string> names;
    };
    // Angles are in degrees and turn counterclockwise: 45 lays the box along y = x through (1, 1),
    // -45 along y = -x through (-1.2, 1.2). At 90 it covers only x from -0.1 to 0.1 and misses all
    // three.
    const Case cases[] = {
        {0, {"onAxis"}},
        {45, {"diagonal"}},
        {-45, {"turnedBox"}},
        {90, {}},
    };
    for (const Case& c : cases) {
        Physics2D::OverlapBoxAll({0, 0}, {4, 0.2f}, c.angle, LayerMask::All(), found);
        EXPECT_EQ(Names(), c.names) << "angle " << c.angle;
    }
    // Box against turned box: the diamond's corner reaches 0.1414 from its centre.
    Physics2D::OverlapBoxAll({-1.2f, 1.2f - 0.24f}, {1, 0.2f}, 0, LayerMask::All(), found);
    // The query's top edge is 0.24 - 0.1 = 0.14 below the diamond's centre, just inside its reach
    // of 0.1414. With 0.26 below, the gap is 0.16 and it misses.
    EXPECT_EQ(Names(), (std::vector<std::string>{"turnedBox"}));
    Physics2D::OverlapBoxAll({-1.2f, 1.2f - 0.26f}, {1, 0.2f}, 0, LayerMask::All(), found);
    EXPECT_EQ(Names(), (std::vector<std::string>{}));
}

TEST_F(QueryTest, CircleCastReportsStartOverlapsFirstThenHitsByDistance) {
    GameObject* start = Place("start", {0.3f, 0});
    AddCircle(start, 0.1f, true);
    GameObject* box = Place("box", {4.5f, 0});
    AddBox(box, {1, 1});
    GameObject* ball = Place("ball", {3, 0});
    AddCircle(ball, 0.5f);
    // Its lowest point is at y 1.5, while the cast circle reaches only up to y 0.5.
    GameObject* aside = Place("aside", {3, 2});
    AddCircle(aside, 0.5f);
    GameObject* corner = Place("corner", {2, -0.7f});
    AddBox(corner, {0.6f, 0.6f});  // top-left corner at (1.7, -0.4)
    // First touched after 7 - 0.5 - 0.5 = 6 units, past the cast's length of 5.
    GameObject* beyond = Place("beyond", {7, 0});
    AddCircle(beyond, 0.5f);

    std::vector<RaycastHit2D> hits;
    // The direction has length 2, but the limit and the distances are in world units: the ball is
    // touched at 3 - 0.5 - 0.5 = 2.
    ASSERT_EQ(Physics2D::CircleCastAll({0, 0}, 0.5f, {2, 0}, 5, LayerMask::All(), hits), 4);
    EXPECT_EQ(hits[0].collider->GetGameObject()->Name(), "start");
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
    // The corner at (1.7, -0.4) is 0.4 below the path: touched when the centre is 0.3 short of it.
    EXPECT_EQ(hits[1].collider->GetGameObject()->Name(), "corner");
    // The 0.3 comes from the cast radius 0.5 and the height 0.4: sqrt(0.25 - 0.16).
    EXPECT_NEAR(hits[1].distance, 1.7f - 0.3f, 1e-4f);
    EXPECT_EQ(hits[2].collider->GetGameObject()->Name(), "ball");
    EXPECT_NEAR(hits[2].distance, 2.0f, 1e-4f);
    // The centroid is the cast circle's centre at the moment of touch, not the point of contact.
    EXPECT_NEAR(hits[2].centroid.x, 2.0f, 1e-4f);
    EXPECT_EQ(hits[3].collider->GetGameObject()->Name(), "box");
    EXPECT_NEAR(hits[3].distance, 3.5f, 1e-4f);

    // No direction, or no distance: only what overlaps at the start.
    for (Vector2 dir : {Vector2{0, 0}, Vector2{1, 0}}) {
        // Pairs the zero direction with distance 5 and the unit direction with distance 0, so each
        // case lacks just one of the two.
        Physics2D::CircleCastAll({0, 0}, 0.5f, dir, dir.IsZero() ? 5.0f : 0.0f, LayerMask::All(), hits);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].collider->GetGameObject()->Name(), "start");
    }
}

TEST_F(QueryTest, BoundsFollowScaleTurnAndOffset) {
    GameObject* go = Place("go", {1, 2});
    go->GetTransform()->SetLocalScale({2, 3, 1});
    CircleCollider2D* circle = AddCircle(go, 0.5f);
    circle->SetOffset({1, 0});
    Bounds2D b = circle->Bounds();
    // The offset is scaled along x: 1 + 1 * 2 = 3. The radius takes the larger of the two scales,
    // 0.5 * 3 = 1.5, because the shape stays a circle.
    EXPECT_EQ(b.center, Vector2(3, 2));
    EXPECT_EQ(b.extents, Vector2(1.5f, 1.5f));

    GameObject* turned = Place("turned", {0, 0});
    turned->GetTransform()->SetRotation(90);
    BoxCollider2D* box = AddBox(turned, {2, 1});
    b = box->Bounds();
    // A quarter turn swaps the half sizes 1 and 0.5.
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.Size().y, 2.0f, 1e-5f);

    // The query sees the scaled circle as well.
    Physics2D::OverlapCircleAll({3, 3.4f}, 0.01f, LayerMask::All(), found);
    // The point lies 1.4 above the centre, inside the radius of 1.5 but outside the 1.0 that the x
    // scale would give.
    EXPECT_EQ(Names(), (std::vector<std::string>{"go"}));
}
