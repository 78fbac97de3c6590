// The collision matrix as the contact filter applies it to a crowd: bodies with a solid
// circle and a trigger box on a child of another layer (the box overlapping the
// neighbours' circles and boxes), and a static trigger that changes layer.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;
using Lines = std::vector<std::string>;

namespace {

constexpr int FEET = 24;     // solid, touches its own layer
constexpr int HITBOX = 25;   // trigger, touches only WEAPON
constexpr int WEAPON = 26;   // trigger, touches only HITBOX
constexpr int NOTHING = 27;  // touches no layer at all

class ContactFilterTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        for (int layer = 0; layer < PhysicsSettings::LAYER_COUNT; ++layer) {
            for (int own : {FEET, HITBOX, WEAPON, NOTHING})
                Physics2D::IgnoreLayerCollision(own, layer, !(own == FEET && layer == FEET) &&
                                                                !(own == HITBOX && layer == WEAPON) &&
                                                                !(own == WEAPON && layer == HITBOX));
        }
    }

    // A body on FEET with a hitbox child one unit square above its feet.
    static GameObject* Walker(const char* name, Vector2 at, bool hitbox) {
        GameObject* go = Place(name, at);
        go->SetLayer(FEET);
        AddBody(go);
        AddCircle(go, 0.3f);
        go->AddComponent<ContactRecorder>();
        if (hitbox) {
            GameObject* box = Place((std::string("h") + name).c_str(), {at.x, at.y + 0.3f}, go->GetTransform());
            box->SetLayer(HITBOX);
            AddBox(box, {1, 1}, true);
        }
        return go;
    }

    // The lines of one kind (the hooks' first letter: T or C), sorted: the order of
    // pairs within a step is Box2D's, not a rule.
    static Lines Of(const Lines& all, char kind) {
        Lines out;
        for (const std::string& l : all)
            if (l.find(std::string(" ") + kind) != std::string::npos) out.push_back(l);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ContactFilterTest, RefusedLayersNeverReportAndALayerChangeOrMatrixEditTakesEffect) {
    Walker("a", {0, 0}, true);
    Walker("b", {0.7f, 0}, true);    // boxes over each other and over the other's feet
    Walker("c", {-0.55f, 0}, false);  // feet against a's feet
    GameObject* w = Place("w", {0.35f, 0.4f});
    w->SetLayer(NOTHING);
    AddCircle(w, 0.2f, true);
    w->AddComponent<ContactRecorder>();

    // Only the feet meet: no box on feet or boxes, nothing for the partnerless weapon.
    Step();
    Lines got = Take();
    EXPECT_EQ(Of(got, 'C'), (Lines{"a CE c", "c CE a"}));
    EXPECT_EQ(Of(got, 'T'), Lines{});

    // The weapon on its partner layer meets both boxes, reported to the box's body too.
    const Lines hits = {"a TE w", "b TE w", "w TE ha", "w TE hb"};
    w->SetLayer(WEAPON);
    Step();
    EXPECT_EQ(Of(Take(), 'T'), hits);
    Step(2);
    got = Take();
    EXPECT_EQ(Of(got, 'T'), (Lines{"a TS w", "a TS w", "b TS w", "b TS w", "w TS ha", "w TS ha", "w TS hb", "w TS hb"}));

    // Back on a layer without partners it leaves them, and stays apart while the crowd moves.
    w->SetLayer(NOTHING);
    Step();
    EXPECT_EQ(Of(Take(), 'T'), (Lines{"a TX w", "b TX w", "w TX ha", "w TX hb"}));
    w->GetTransform()->SetPosition({0.3f, 0.45f, 0});
    Step(3);
    EXPECT_EQ(Of(Take(), 'T'), Lines{});

    // The matrix edited at run time lets the same layers meet again.
    Physics2D::IgnoreLayerCollision(NOTHING, HITBOX, false);
    Step();
    EXPECT_EQ(Of(Take(), 'T'), hits);
}

}  // namespace
