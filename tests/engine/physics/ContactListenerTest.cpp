// Contact hooks reach exactly the components that take them, in component order, while
// components without them come and go around the listeners.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;
using Lines = std::vector<std::string>;

namespace {

struct Plain : Component {
    int payload = 0;
};

struct Tagged : Component {
    std::string tag;
    void OnTriggerEnter(Collider2D*) override { Journal().push_back(tag + " TE"); }
    void OnTriggerStay(Collider2D*) override { Journal().push_back(tag + " TS"); }
};

// Takes only the stays: the enter it does not take must not cost it the stays.
struct StayOnly : Component {
    void OnTriggerStay(Collider2D*) override { Journal().push_back("stay-only TS"); }
};

Tagged* AddTagged(GameObject* go, std::string tag) {
    auto* t = go->AddComponent<Tagged>();
    t->tag = std::move(tag);
    return t;
}

}  // namespace

class ContactListenerTest : public PhysicsTest {
protected:
    // A trigger zone with the given object's collider resting in it.
    GameObject* MakeBallInZone() {
        GameObject* zone = Place("zone", {0, 0});
        AddBox(zone, {2, 2}, true);
        GameObject* ball = Place("ball", {0.5f, 0});
        AddBody(ball);
        AddCircle(ball, 0.25f);
        return ball;
    }
};

TEST_F(ContactListenerTest, ListenersAmongOtherComponentsKeepTheirOrderAsComponentsComeAndGo) {
    GameObject* ball = MakeBallInZone();
    Plain* first = ball->AddComponent<Plain>();
    AddTagged(ball, "a");
    ball->AddComponent<Plain>();
    ball->AddComponent<StayOnly>();
    AddTagged(ball, "b");
    Step();
    EXPECT_EQ(Take(), (Lines{"a TE", "b TE"}));
    Step();
    EXPECT_EQ(Take(), (Lines{"a TS", "stay-only TS", "b TS"}));

    // A component before the listeners goes: they move down a place and still listen.
    Destroy(first);
    Step();
    EXPECT_EQ(Take(), (Lines{"a TS", "stay-only TS", "b TS"}));
    ball->AddComponent<Plain>();
    AddTagged(ball, "c");
    Step();
    EXPECT_EQ(Take(), (Lines{"a TS", "stay-only TS", "b TS", "c TS"}));
    Destroy(ball->GetComponent<StayOnly>());
    Step();
    EXPECT_EQ(Take(), (Lines{"a TS", "b TS", "c TS"}));
}

TEST_F(ContactListenerTest, ListenersPastTheSixtyFourthComponentAreReachedToo) {
    GameObject* ball = MakeBallInZone();  // transform, body and collider: three so far
    std::vector<Plain*> plains;
    while (ball->ComponentCount() < 63) plains.push_back(ball->AddComponent<Plain>());
    AddTagged(ball, "63");
    AddTagged(ball, "64");
    ball->AddComponent<Plain>();
    AddTagged(ball, "66");
    Step();
    EXPECT_EQ(Take(), (Lines{"63 TE", "64 TE", "66 TE"}));
    Step();
    EXPECT_EQ(Take(), (Lines{"63 TS", "64 TS", "66 TS"}));

    // Two places down: the listener at 64 crosses into the first 64, the one past it follows.
    Destroy(plains[0]);
    Destroy(plains[1]);
    Step();
    EXPECT_EQ(Take(), (Lines{"63 TS", "64 TS", "66 TS"}));
    Destroy(ball->GetComponent<Tagged>());  // "63"
    Step();
    EXPECT_EQ(Take(), (Lines{"64 TS", "66 TS"}));
}

TEST_F(ContactListenerTest, AnObjectWithoutListenersIsSkippedAndOneAddedLaterIsReached) {
    GameObject* ball = MakeBallInZone();
    for (int i = 0; i < 8; ++i) ball->AddComponent<Plain>();
    Step(2);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(ball->ContactHooks() & (Component::CONTACT_TRIGGER_ENTER | Component::CONTACT_TRIGGER_STAY), 0);
    AddTagged(ball, "late");
    Step();
    EXPECT_EQ(Take(), (Lines{"late TS"}));
}
