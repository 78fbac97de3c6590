#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;
using Lines = std::vector<std::string>;

class ContactEventTest : public PhysicsTest {};

TEST_F(ContactEventTest, TriggerEntersOnceStaysEveryStepAndExitsOnce) {
    GameObject* zone = Place("zone", {0, 0});
    AddBox(zone, {2, 2}, true);
    zone->AddComponent<ContactRecorder>();
    GameObject* ball = Place("ball", {-5, 0});
    AddBody(ball);
    AddCircle(ball, 0.25f);
    ball->AddComponent<ContactRecorder>();

    Step();
    EXPECT_EQ(Take(), Lines{});
    ball->GetTransform()->SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"zone TE ball", "ball TE zone"}));
    Step(3);
    EXPECT_EQ(Take(), (Lines{"zone TS ball", "ball TS zone", "zone TS ball", "ball TS zone", "zone TS ball",
                             "ball TS zone"}));
    ball->GetTransform()->SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"zone TX ball", "ball TX zone"}));
    Step(2);
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(ContactEventTest, CollisionEntersStaysAndExitsWithBothSidesNamed) {
    GameObject* a = Place("a", {0, 0});
    Rigidbody2D* ra = AddBody(a);
    CircleCollider2D* ca = AddCircle(a, 0.5f);
    auto* rec = a->AddComponent<ContactRecorder>();
    GameObject* b = Place("b", {0.9f, 0});
    AddBody(b, RigidbodyType2D::Kinematic);
    CircleCollider2D* cb = AddCircle(b, 0.5f);
    b->AddComponent<ContactRecorder>();

    Step();
    EXPECT_EQ(Take(), (Lines{"a CE b", "b CE a"}));
    EXPECT_EQ(rec->lastCollision.collider, cb);
    EXPECT_EQ(rec->lastCollision.otherCollider, ca);
    EXPECT_EQ(rec->lastCollision.otherRigidbody, ra);
    EXPECT_EQ(rec->lastCollision.rigidbody, b->GetComponent<Rigidbody2D>());
    Step();
    EXPECT_EQ(Take(), (Lines{"a CS b", "b CS a"}));
    b->GetTransform()->SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"a CX b", "b CX a"}));
}

TEST_F(ContactEventTest, SwitchedOffColliderGetsNoEventAndEntersAgainWhenBack) {
    GameObject* zone = Place("zone", {0, 0});
    AddCircle(zone, 1, true);
    zone->AddComponent<ContactRecorder>();
    GameObject* ball = Place("ball", {0.5f, 0});
    AddBody(ball);
    CircleCollider2D* c = AddCircle(ball, 0.25f);
    ball->AddComponent<ContactRecorder>();
    Step(2);
    EXPECT_EQ(Take(), (Lines{"zone TE ball", "ball TE zone", "zone TS ball", "ball TS zone"}));

    // Disabling the collider: no exit, and nothing while off.
    c->SetEnabled(false);
    EXPECT_FALSE(c->IsInWorld());
    Step(3);
    EXPECT_EQ(Take(), Lines{});
    c->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"zone TE ball", "ball TE zone"}));

    // The same for the whole object, switched off and on between two steps.
    ball->SetActive(false);
    ball->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"zone TE ball", "ball TE zone"}));
}

TEST_F(ContactEventTest, BodyReEnabledWhileOverlappingASleepingBodyEntersAgain) {
    GameObject* a = Place("a", {0, 0});
    Rigidbody2D* ra = AddBody(a);
    AddCircle(a, 0.5f, true);
    a->AddComponent<ContactRecorder>();
    GameObject* b = Place("b", {0.5f, 0});
    Rigidbody2D* rb = AddBody(b);
    AddCircle(b, 0.5f);
    Step(60);  // both fall asleep, still overlapping
    EXPECT_FALSE(ra->IsAwake());
    EXPECT_FALSE(rb->IsAwake());
    Take();
    a->SetActive(false);
    Step();
    a->SetActive(true);
    Step();
    EXPECT_EQ(Take(), Lines{"a TE b"});
}

namespace {
// Hits what it touches once, then switches itself off, like a bolt.
struct Bolt : Component {
    int hits = 0;
    void OnTriggerEnter(Collider2D* other) override {
        ++hits;
        Journal().push_back("hit " + other->GetGameObject()->Name());
        GetComponent<Collider2D>()->SetEnabled(false);
    }
};
}  // namespace

TEST_F(ContactEventTest, OneTriggerTouchingTwoBodiesHitsOnceWhenItsFirstHandlerSwitchesItOff) {
    GameObject* m1 = Place("m1", {-0.3f, 0});
    AddBody(m1);
    AddCircle(m1, 0.25f);
    m1->AddComponent<ContactRecorder>();
    GameObject* m2 = Place("m2", {0.3f, 0});
    AddBody(m2);
    AddCircle(m2, 0.25f);
    m2->AddComponent<ContactRecorder>();
    GameObject* bolt = Place("bolt", {0, 5});
    AddCircle(bolt, 0.2f, true);
    auto* b = bolt->AddComponent<Bolt>();
    Step();
    bolt->GetTransform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(b->hits, 1);
    const Lines lines = Take();
    // The bolt's own hit and at most the first monster's side of the same event.
    ASSERT_GE(lines.size(), 1u);
    int hitLines = 0, monsterLines = 0;
    for (const auto& l : lines) (l.rfind("hit ", 0) == 0 ? hitLines : monsterLines)++;
    EXPECT_EQ(hitLines, 1);
    EXPECT_LE(monsterLines, 1);
    Step(3);
    EXPECT_EQ(b->hits, 1);
}

namespace {
// Each trigger enter resizes, spawns, disables and destroys, all inside the handler.
struct Busy : Component {
    int enters = 0;
    int stays = 0;
    GameObject* spawned = nullptr;
    void OnTriggerEnter(Collider2D* other) override {
        ++enters;
        GetComponent<CircleCollider2D>()->SetRadius(2);
        if (!spawned) {
            spawned = GameObject::Create("spawned");
            spawned->GetTransform()->SetPosition({0.2f, 0.2f, 0});
            AddBody(spawned);
            AddCircle(spawned, 0.3f);
        }
        if (other->GetGameObject()->Name() == "victim") Destroy(other->GetGameObject());
    }
    void OnTriggerStay(Collider2D*) override { ++stays; }
};
}  // namespace

TEST_F(ContactEventTest, HandlersMaySpawnDespawnAndResizeWhileEventsAreDispatched) {
    GameObject* zone = Place("zone", {0, 0});
    AddCircle(zone, 0.5f, true);
    auto* busy = zone->AddComponent<Busy>();
    GameObject* victim = Place("victim", {0.1f, 0});
    AddBody(victim);
    AddCircle(victim, 0.2f);
    victim->AddComponent<ContactRecorder>();
    GameObject* stayer = Place("stayer", {-0.1f, 0});
    AddBody(stayer);
    AddCircle(stayer, 0.2f);

    Step();
    // The victim went at the end of the frame; the resize kept the other pairs going.
    EXPECT_TRUE(Take().size() <= 1u);
    EXPECT_EQ(busy->enters, 2);
    Step();
    EXPECT_EQ(busy->enters, 3);  // the spawned body enters the grown circle
    EXPECT_EQ(busy->stays, 1);   // the stayer goes on staying through the resize
    Step();
    EXPECT_EQ(busy->enters, 3);
    EXPECT_EQ(busy->stays, 3);
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(ContactEventTest, ResizingWhileTouchingStaysWithoutExitOrEnter) {
    GameObject* zone = Place("zone", {0, 0});
    CircleCollider2D* c = AddCircle(zone, 1, true);
    zone->AddComponent<ContactRecorder>();
    GameObject* ball = Place("ball", {0.5f, 0});
    AddBody(ball);
    AddCircle(ball, 0.2f);
    Step();
    Take();
    c->SetRadius(1.5f);
    c->SetOffset({0.1f, 0});
    Step();
    EXPECT_EQ(Take(), Lines{"zone TS ball"});
    c->SetRadius(0.1f);
    Step();
    EXPECT_EQ(Take(), Lines{"zone TX ball"});
}

TEST_F(ContactEventTest, ChildColliderJoinsTheBodyAboveAndEventsReachBothObjects) {
    GameObject* body = Place("body", {0, 0});
    Rigidbody2D* rb = AddBody(body);
    body->AddComponent<ContactRecorder>();
    GameObject* sensor = Place("sensor", {1, 0}, body->GetTransform());
    CircleCollider2D* c = AddCircle(sensor, 0.25f, true);
    sensor->AddComponent<ContactRecorder>();
    EXPECT_EQ(c->AttachedRigidbody(), rb);

    GameObject* gem = Place("gem", {4, 0});
    AddCircle(gem, 0.1f, true);
    AddBody(gem, RigidbodyType2D::Static);
    rb->SetVelocity({10, 0});
    Step(15);  // the body reaches x = 3, its sensor x = 4
    const Lines lines = Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "sensor TE gem");
    EXPECT_EQ(lines[1], "body TE gem");
    EXPECT_NEAR(c->Bounds().center.x, body->GetTransform()->Position().x + 1, 1e-5f);
}

TEST_F(ContactEventTest, ChildColliderMovedByItsTransformMovesOnTheBody) {
    GameObject* body = Place("body", {0, 0});
    AddBody(body);
    GameObject* book = Place("book", {1, 0}, body->GetTransform());
    CircleCollider2D* c = AddCircle(book, 0.25f, true);
    std::vector<Collider2D*> found;
    Step();
    EXPECT_EQ(Physics2D::OverlapCircleAll({1, 0}, 0.1f, LayerMask::All(), found), 1);
    book->GetTransform()->SetLocalPosition({0, 1, 0});
    Step();
    EXPECT_EQ(Physics2D::OverlapCircleAll({1, 0}, 0.1f, LayerMask::All(), found), 0);
    ASSERT_EQ(Physics2D::OverlapCircleAll({0, 1}, 0.1f, LayerMask::All(), found), 1);
    EXPECT_EQ(found[0], c);
}

TEST_F(ContactEventTest, BodyAddedAfterItsCollidersTakesThemOverAndReleasesThemWhenGone) {
    GameObject* go = Place("go", {0, 0});
    CircleCollider2D* own = AddCircle(go, 0.5f);
    GameObject* child = Place("child", {0, 2}, go->GetTransform());
    CircleCollider2D* below = AddCircle(child, 0.5f);
    EXPECT_EQ(own->AttachedRigidbody(), nullptr);
    Rigidbody2D* rb = AddBody(go);
    EXPECT_EQ(own->AttachedRigidbody(), rb);
    EXPECT_EQ(below->AttachedRigidbody(), rb);
    rb->SetVelocity({1, 0});
    Step(50);
    EXPECT_NEAR(below->Bounds().center.x, 1.0f, 1e-4f);
    Destroy(rb);
    Step();
    EXPECT_EQ(own->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(below->IsInWorld());
    const float x = below->Bounds().center.x;
    Step(10);
    EXPECT_FLOAT_EQ(below->Bounds().center.x, x);
}

TEST_F(ContactEventTest, StaticColliderMovedByItsTransformReachesAndLeavesASleepingBody) {
    GameObject* monster = Place("monster", {0, 0});
    Rigidbody2D* rb = AddBody(monster);
    AddCircle(monster, 0.3f);
    monster->AddComponent<ContactRecorder>();
    GameObject* shot = Place("shot", {3, 0});
    AddCircle(shot, 0.1f, true);
    Step(60);
    ASSERT_FALSE(rb->IsAwake());
    shot->GetTransform()->SetPosition({0.2f, 0, 0});
    Step();
    EXPECT_EQ(Take(), Lines{"monster TE shot"});
    Step(60);
    Take();
    ASSERT_FALSE(rb->IsAwake());
    shot->GetTransform()->SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(Take(), Lines{"monster TX shot"});
}

// One sleeper among bodies kept awake still has to be woken by a shot moved onto it.
TEST_F(ContactEventTest, StaticColliderMovedOntoTheOneSleepingBodyAmongAwakeOnesReachesIt) {
    GameObject* monster = Place("monster", {0, 0});
    Rigidbody2D* rb = AddBody(monster);
    AddCircle(monster, 0.3f);
    monster->AddComponent<ContactRecorder>();
    GameObject* runner = Place("runner", {10, 0});
    Rigidbody2D* moving = AddBody(runner, RigidbodyType2D::Kinematic);
    AddCircle(runner, 0.3f);
    moving->SetVelocity({1, 0});
    GameObject* shot = Place("shot", {3, 0});
    AddCircle(shot, 0.1f, true);
    Step(60);
    ASSERT_FALSE(rb->IsAwake());
    ASSERT_TRUE(moving->IsAwake());
    shot->GetTransform()->SetPosition({0.2f, 0, 0});
    Step();
    EXPECT_EQ(Take(), Lines{"monster TE shot"});
}

// A shot moved every step keeps waking a body at rest near it, on a layer it cannot
// touch even (so no contact does it): one under it, and one whose box in the broad
// phase (the shape and a margin) it reaches, although the shapes are apart. One
// farther off falls asleep.
TEST_F(ContactEventTest, BodyAtRestNearAShotMovedEveryStepStaysAwakeWhileTheShotMayTouchIt) {
    struct Case {
        float shotX;
        bool staysAwake;
    };
    for (const Case& c : {Case{0.1f, true}, Case{0.45f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.shotX);
        Application::Reset();
        Physics2D::IgnoreLayerCollision(20, 21);
        GameObject* monster = Place("monster", {0, 0});
        monster->SetLayer(20);
        Rigidbody2D* rb = AddBody(monster);
        AddCircle(monster, 0.3f);
        GameObject* shot = Place("shot", {c.shotX, 0});
        shot->SetLayer(21);
        AddCircle(shot, 0.1f, true);
        bool awake = true;
        for (int i = 0; i < 60; ++i) {
            shot->GetTransform()->SetPosition({c.shotX + (i % 2 ? 0.01f : -0.01f), 0, 0});
            Step();
            awake = awake && rb->IsAwake();
        }
        EXPECT_EQ(awake, c.staysAwake);
        Step(60);
        EXPECT_FALSE(rb->IsAwake());
    }
}

TEST_F(ContactEventTest, LayerMatrixDecidesWhichLayersTouch) {
    GameObject* a = Place("a", {0, 0});
    a->SetLayer(20);
    AddBody(a);
    AddCircle(a, 0.5f);
    a->AddComponent<ContactRecorder>();
    GameObject* b = Place("b", {0.5f, 0});
    b->SetLayer(21);
    AddBody(b);
    AddCircle(b, 0.5f, true);

    Physics2D::IgnoreLayerCollision(20, 21);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(21, 20));
    EXPECT_FALSE(Physics2D::GetLayerCollisionMask(20).Contains(21));
    EXPECT_TRUE(Physics2D::GetLayerCollisionMask(20).Contains(22));
    Step(2);
    EXPECT_EQ(Take(), Lines{});

    Physics2D::IgnoreLayerCollision(20, 21, false);
    Step();
    EXPECT_EQ(Take(), Lines{"a TE b"});

    // An object moved to an ignored layer leaves its contacts.
    Physics2D::IgnoreLayerCollision(20, 22);
    b->SetLayer(22);
    Step();
    EXPECT_EQ(Take(), Lines{"a TX b"});
}

TEST_F(ContactEventTest, ResetLeavesNoWorldBehind) {
    GameObject* a = Place("a", {0, 0});
    AddBody(a);
    AddCircle(a, 0.5f);
    Step();
    Application::Reset();
    std::vector<Collider2D*> found;
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 5, LayerMask::All(), found), 0);
    Step();
    EXPECT_EQ(Take(), Lines{});
}

namespace {
struct Thrower : Component {
    void OnCollisionEnter(const Collision2D&) override { throw std::runtime_error("boom"); }
};
}  // namespace

TEST_F(ContactEventTest, StaticColliderWithoutBodyCollidesAndAThrowingHandlerIsLoggedAndPassed) {
    GameObject* chest = Place("chest", {0, 0});
    AddBox(chest, {1, 1});
    chest->AddComponent<Thrower>();
    auto* chestRec = chest->AddComponent<ContactRecorder>();
    GameObject* player = Place("player", {0.7f, 0});
    Rigidbody2D* rb = AddBody(player);
    AddCircle(player, 0.3f);
    player->AddComponent<ContactRecorder>();
    Step();
    EXPECT_EQ(Take(), (Lines{"chest CE player", "player CE chest"}));
    EXPECT_TRUE(log.Contains("OnCollisionEnter of 'chest' threw: boom"));
    EXPECT_EQ(chestRec->lastCollision.otherRigidbody, nullptr);  // the chest has no Rigidbody2D
    EXPECT_EQ(chestRec->lastCollision.rigidbody, rb);
    // The box does not move; it pushes the body out.
    Step(20);
    EXPECT_EQ(chest->GetTransform()->Position().XY(), Vector2(0, 0));
    EXPECT_GT(player->GetTransform()->Position().x, 0.79f);
}

namespace {
struct Despawner : Component {
    void OnTriggerEnter(Collider2D* other) override { Destroy(other->GetGameObject()); }
};
}  // namespace

TEST_F(ContactEventTest, ObjectDestroyedInOneStepGetsNothingInTheNextStepOfTheFrame) {
    GameObject* zone = Place("zone", {0, 0});
    AddCircle(zone, 1, true);
    zone->AddComponent<ContactRecorder>();
    zone->AddComponent<Despawner>();  // after the recorder: the gem's own side hears nothing
    GameObject* gem = Place("gem", {0.5f, 0});
    AddBody(gem);
    AddCircle(gem, 0.2f);
    gem->AddComponent<ContactRecorder>();
    Frame(0.04);  // two steps; the gem goes at the end of the frame
    EXPECT_EQ(Take(), Lines{"zone TE gem"});
    std::vector<Collider2D*> found;
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0}, 0.1f, LayerMask::All(), found), 1);  // only the zone
    Frame(0.02);
    EXPECT_EQ(Take(), Lines{});
}

// A collider touching more than its pair list's usual room grows the list once; when
// it is switched off it gives the grown room back, and the next collider to touch as
// many takes that room over, pairs and all, without growing another.
TEST_F(ContactEventTest, AGrownPairListIsGivenBackAndTakenOverWithItsPairs) {
    constexpr int BALLS = 40;  // past the usual room of 32
    const uint64_t grownBefore = PhysicsWorld::Instance().PairListsGrown();
    GameObject* zone = Place("zone", {0, 0});
    CircleCollider2D* first = AddCircle(zone, 3, true);
    zone->AddComponent<ContactRecorder>();
    std::vector<CircleCollider2D*> balls;
    for (int i = 0; i < BALLS; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / BALLS;
        GameObject* ball = Place("ball", {2 * std::cos(a), 2 * std::sin(a)});
        AddBody(ball);
        balls.push_back(AddCircle(ball, 0.1f));
    }
    const auto all = [](const Lines& lines, const std::string& line) {
        return lines.size() == static_cast<size_t>(BALLS) && std::count(lines.begin(), lines.end(), line) == BALLS;
    };
    Step();
    EXPECT_TRUE(all(Take(), "zone TE ball"));
    EXPECT_EQ(PhysicsWorld::Instance().PairListsGrown(), grownBefore + 1);
    Step();
    EXPECT_TRUE(all(Take(), "zone TS ball"));

    // The zone goes; a second one, on before the balls come back, owns their pairs.
    first->SetEnabled(false);
    for (CircleCollider2D* b : balls) b->SetEnabled(false);
    GameObject* next = Place("next", {0, 0});
    AddCircle(next, 3, true);
    next->AddComponent<ContactRecorder>();
    for (CircleCollider2D* b : balls) b->SetEnabled(true);
    Step();
    EXPECT_TRUE(all(Take(), "next TE ball"));
    EXPECT_EQ(PhysicsWorld::Instance().PairListsGrown(), grownBefore + 1) << "the given back room was taken";
    // The pairs made before the list changed hands are still known: stays, then exits.
    Step();
    EXPECT_TRUE(all(Take(), "next TS ball"));
    for (CircleCollider2D* b : balls) b->GetTransform()->SetPosition({20, 20, 0});
    Step();
    EXPECT_TRUE(all(Take(), "next TX ball"));
}

// Owners spread over many slots, some of whose pairs end in a step while their other
// pairs and everyone else's go on: each ended pair exits once, in the owners' order;
// a pair whose other side went off ends without a word, and an owner switched off
// takes its pairs with it; a list that emptied fills again.
TEST_F(ContactEventTest, PairsEndingAmongPairsThatGoOnExitOnceInTheirOwnersOrder) {
    constexpr int ZONES = 140;  // more owners than one word of slot bits holds, twice
    const std::vector<int> leaving = {0, 1, 62, 63, 64, 65, 100, 127, 128, 139};
    constexpr int EMPTIED = 7, OTHER_OFF = 5, OWNER_OFF = 6;
    std::vector<Collider2D*> zones, stayers, leavers;
    for (int i = 0; i < ZONES; ++i) {
        GameObject* z = Place(("z" + std::to_string(i)).c_str(), {3.0f * static_cast<float>(i), 0});
        zones.push_back(AddCircle(z, 0.5f, true));
        z->AddComponent<ContactRecorder>();
    }
    for (int i = 0; i < ZONES; ++i) {
        for (const bool stays : {true, false}) {
            const std::string name = (stays ? "s" : "l") + std::to_string(i);
            GameObject* ball = Place(name.c_str(), {3.0f * static_cast<float>(i) + (stays ? -0.2f : 0.2f), 0});
            AddBody(ball);
            (stays ? stayers : leavers).push_back(AddCircle(ball, 0.1f));
        }
    }
    const auto away = [](Collider2D* c) { c->GetTransform()->SetPosition({c->GetTransform()->Position().x, 10, 0}); };
    const auto zoneOf = [](const std::string& line) { return std::stoi(line.substr(1, line.find(' ') - 1)); };
    const auto split = [](const Lines& lines, const char* hook, Lines& picked) {
        size_t others = 0;
        for (const auto& l : lines) {
            if (l.find(hook) != std::string::npos) picked.push_back(l);
            else ++others;
        }
        return others;
    };
    Step();
    EXPECT_EQ(Take().size(), 2u * ZONES);

    Lines expected;
    for (int i : leaving) {
        away(leavers[static_cast<size_t>(i)]);
        expected.push_back("z" + std::to_string(i) + " TX l" + std::to_string(i));
    }
    away(stayers[EMPTIED]);
    away(leavers[EMPTIED]);
    expected.push_back("z7 TX s7");
    expected.push_back("z7 TX l7");
    stayers[OTHER_OFF]->SetEnabled(false);
    zones[OWNER_OFF]->SetEnabled(false);
    Step();
    Lines exits;
    const size_t stays = split(Take(), " TX ", exits);
    EXPECT_EQ(stays, 2u * ZONES - leaving.size() - 2 - 1 - 2) << "every pair that goes on stays";
    EXPECT_TRUE(std::is_sorted(exits.begin(), exits.end(),
                               [&](const std::string& x, const std::string& y) { return zoneOf(x) < zoneOf(y); }));
    std::sort(exits.begin(), exits.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(exits, expected);

    Step();
    exits.clear();
    EXPECT_EQ(split(Take(), " TX ", exits), stays);
    EXPECT_EQ(exits, Lines{});

    stayers[EMPTIED]->GetTransform()->SetPosition({3.0f * EMPTIED - 0.2f, 0, 0});
    Step();
    Lines enters;
    EXPECT_EQ(split(Take(), " TE ", enters), stays);
    EXPECT_EQ(enters, Lines{"z7 TE s7"});
}
