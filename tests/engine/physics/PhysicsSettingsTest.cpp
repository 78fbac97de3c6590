/*
 * Checks the layer names and collision matrix along the path they take: parsed from JSON into a
 * settings object, applied to the running physics, then looked up by name or by pair. One test
 * leaves the loaded content settings in force, others fill a settings object of their own, and the
 * last builds an object from a template whose layers are given by name. The applied names and
 * matrix are shared by the whole engine, so they outlive the settings object until a reset.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsSettings.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;

class PhysicsSettingsTest : public PhysicsTest {};

TEST_F(PhysicsSettingsTest, ContentSettingsNameTheLayersAndFillTheMatrix) {
    EXPECT_EQ(LayerNames::Find("Default"), 0);
    EXPECT_EQ(LayerNames::Find("Player"), 6);
    EXPECT_EQ(LayerNames::Find("Monster"), 8);
    // True means the pair is ignored, so pick-ups pass through monsters but meet the layer that
    // collects them.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(LayerNames::Find("Pickup"), LayerNames::Find("Monster")));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(LayerNames::Find("Pickup"), LayerNames::Find("PlayerPickup")));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(LayerNames::Find("Monster"), LayerNames::Find("Monster")));
}

TEST_F(PhysicsSettingsTest, ReadsNamesAndSymmetricMasks) {
    PhysicsSettings s;
    AssetLoadContext ctx("test");
    // Masks come in both forms: a list of names, or a bit number, where 7 is bits 0, 1 and 2:
    // Default, Walls and Ghosts.
    const auto doc = nlohmann::json::parse(R"({"type": "PhysicsSettings",
        "layerNames": ["Default", "Walls", "Ghosts"],
        "layerCollisionMasks": {"Ghosts": ["Ghosts"], "Walls": 7}})");
    ASSERT_TRUE(s.Read(doc, ctx)) << (ctx.Errors().empty() ? "" : ctx.Errors()[0]);
    EXPECT_EQ(s.LayerName(1), "Walls");
    EXPECT_EQ(s.LayerName(2), "Ghosts");
    EXPECT_TRUE(s.Collides(2, 2));
    // Walls name Ghosts, but Ghosts do not name Walls: they do not touch.
    EXPECT_FALSE(s.Collides(1, 2));
    EXPECT_FALSE(s.Collides(2, 0));
    // Default has no entry and keeps its full mask, and Walls' 7 includes bit 0, so both sides
    // agree.
    EXPECT_TRUE(s.Collides(0, 1));
    EXPECT_TRUE(s.Collides(3, 31));
}

TEST_F(PhysicsSettingsTest, BrokenSettingsAreReportedAndChangeNothing) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"layerNames": ["A", "A"]})", "used twice"},
        {R"({"layerNames": "A"})", "at most 32 names"},
        {R"({"layerCollisionMasks": {"Nobody": []}})", "not a layer name"},
        {R"({"layerCollisionMasks": {"Default": ["Nobody"]}})", "not a layer name or number"},
        {R"({"layerCollisionMasks": {"Default": true}})", "expected a list"},
    };
    for (const Case& c : cases) {
        PhysicsSettings s;
        // Set before the read, so a failed read that had already cleared or replaced the names
        // would show.
        s.SetLayerName(3, "Kept");
        AssetLoadContext ctx("test");
        EXPECT_FALSE(s.Read(nlohmann::json::parse(c.json), ctx)) << c.json;
        ASSERT_FALSE(ctx.Errors().empty());
        EXPECT_NE(ctx.Errors()[0].find(c.error), std::string::npos) << ctx.Errors()[0];
        EXPECT_EQ(s.LayerName(3), "Kept");
    }
    PhysicsSettings missing;
    EXPECT_FALSE(missing.Load("settings/no-such-file.json"));
    EXPECT_TRUE(log.Contains("Content error: settings/no-such-file.json: (asset): cannot read the file"));
}

TEST_F(PhysicsSettingsTest, AppliedSettingsRenameLayersUntilReset) {
    PhysicsSettings s;
    s.SetLayerName(9, "Bats");
    s.SetCollisionMask(9, 0);
    Physics2D::ApplySettings(s);
    // Applying replaces the whole table: these settings never named Monster, so that lookup now
    // gives -1.
    EXPECT_EQ(LayerNames::Find("Bats"), 9);
    EXPECT_EQ(LayerNames::Find("Monster"), -1);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 9));
    Application::Reset();
    EXPECT_EQ(LayerNames::Find("Bats"), -1);
    EXPECT_EQ(LayerNames::Find("Monster"), 8);
}

TEST_F(PhysicsSettingsTest, TemplatesNameTheComponentsAndTheirFields) {
    auto tmpl = Template::FromJson(R"({"root": {"name": "Bat", "layer": "Monster", "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "linearDrag": 2.5, "fixedRotation": true, "mass": 3},
        {"type": "CircleCollider2D", "radius": 0.4, "offset": [0, 0.1]}],
        "children": [{"name": "Hitbox", "layer": "MonsterHitbox", "components": [
        {"type": "BoxCollider2D", "size": [0.5, 0.8], "offset": [0, 0.4], "isTrigger": true}]}]}})");
    ASSERT_NE(tmpl, nullptr);
    GameObject* bat = Instantiate(*tmpl, Vector3(2, 3, 0));
    ASSERT_NE(bat, nullptr);
    auto* rb = bat->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->LinearDrag(), 2.5f);
    EXPECT_TRUE(rb->FixedRotation());
    EXPECT_FLOAT_EQ(rb->Mass(), 3.0f);
    auto* legs = bat->GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(legs->Radius(), 0.4f);
    EXPECT_EQ(legs->Offset(), Vector2(0, 0.1f));
    auto* hitbox = bat->Find("Hitbox")->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(hitbox->IsTrigger());
    EXPECT_EQ(hitbox->Size(), Vector2(0.5f, 0.8f));
    // The hitbox child has no body of its own and attaches to its parent's.
    EXPECT_EQ(hitbox->AttachedRigidbody(), rb);
    EXPECT_EQ(bat->Layer(), 8);

    std::vector<Collider2D*> found;
    // No step has run since the template was built, so queries must see new shapes at once. The
    // box is centred at y 3 + 0.4 and 0.8 high, so it spans 3.0 to 3.8 and holds the probe at 3.7.
    EXPECT_EQ(Physics2D::OverlapCircleAll({2, 3.7f}, 0.05f, LayerMask::Of(9), found), 1);
    EXPECT_EQ(found[0], hitbox);
    // The legs' circle is centred at y 3.1 with radius 0.4 and ends at 3.5: the probe's lower edge
    // at 3.65 misses it, while the next one at 3.45 hits.
    EXPECT_EQ(Physics2D::OverlapCircleAll({2, 3.7f}, 0.05f, LayerMask::Of(8), found), 0);
    EXPECT_EQ(Physics2D::OverlapCircleAll({2, 3.45f}, 0.05f, LayerMask::Of(8), found), 1);
    EXPECT_EQ(found[0], legs);
}
