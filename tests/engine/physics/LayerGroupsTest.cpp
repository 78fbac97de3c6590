// Layer groups in worlds of their own: which world a layer's triggers go to, and that a
// crowd whose hitboxes, weapons and pick-ups sit in those worlds gets the very contacts
// it gets with every shape in the main world. (The crowd's bodies never push each other:
// Box2D's solver works through touching pairs in the order its broad phase found them,
// so a tree with other shapes in it moves pushed bodies by other rounding.)
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/LayerGroups.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RaycastHit2D.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

using namespace engine;
using namespace physics_test;
using Lines = std::vector<std::string>;

namespace {

constexpr int FEET = 20;    // solid, meets itself
constexpr int HITBOX = 21;  // trigger, meets WEAPON
constexpr int WEAPON = 22;  // trigger, meets HITBOX
constexpr int GRAB = 23;    // trigger, meets PICK
constexpr int PICK = 24;    // trigger, meets GRAB
constexpr int ALONE = 25;   // meets nothing
constexpr int LINK = 26;    // holds nothing; meets FEET, HITBOX and PICK when linking

// Only the given pairs meet (each pair both ways).
PhysicsSettings Matrix(std::vector<std::pair<int, int>> pairs) {
    PhysicsSettings s;
    for (int l = 0; l < PhysicsSettings::LAYER_COUNT; ++l) s.SetCollisionMask(l, 0);
    for (auto [a, b] : pairs) {
        s.SetCollisionMask(a, s.CollisionMask(a) | 1u << b);
        s.SetCollisionMask(b, s.CollisionMask(b) | 1u << a);
    }
    return s;
}

const std::vector<std::pair<int, int>> GAME_LIKE = {{FEET, FEET}, {HITBOX, WEAPON}, {GRAB, PICK}};

TEST(LayerGroupsBuildTest, TriggerGroupsGetWorldsOfTheirOwnAndSolidOnesStayInTheMainWorld) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> pairs;
        uint32_t solid;
        std::vector<std::pair<int, int>> worlds;  // layer, expected world
        int count;
        int searchedOnly;  // the world that is never stepped, or -1
    };
    const std::vector<Case> cases = {
        {"every layer meets every layer", {}, 0, {{0, 0}, {FEET, 0}, {31, 0}}, 1, -1},
        {"groups of triggers, feet solid", GAME_LIKE, 1u << FEET,
         {{FEET, 0}, {HITBOX, 1}, {WEAPON, 1}, {GRAB, 2}, {PICK, 2}, {ALONE, 3}, {0, 0}}, 4, 3},
        {"nothing solid yet: the default layer's group stays", {{0, 1}, {HITBOX, WEAPON}}, 0,
         {{0, 0}, {1, 0}, {HITBOX, 1}, {WEAPON, 1}, {ALONE, 2}}, 3, 2},
        {"a solid weapon keeps its group in the main world", GAME_LIKE, 1u << FEET | 1u << WEAPON,
         {{FEET, 0}, {HITBOX, 0}, {WEAPON, 0}, {GRAB, 1}, {PICK, 1}, {ALONE, 2}}, 3, 2},
        {"a link joins the groups into one", {{FEET, FEET}, {HITBOX, WEAPON}, {GRAB, PICK}, {LINK, FEET}, {LINK, HITBOX}, {LINK, PICK}},
         1u << FEET, {{FEET, 0}, {HITBOX, 0}, {PICK, 0}, {LINK, 0}, {ALONE, 1}}, 2, 1},
        {"groups beyond the worlds share the last one, stepped", {{20, 21}, {22, 23}, {24, 25}, {26, 27}, {28, 29}}, 0,
         {{0, 0}, {20, 1}, {23, 2}, {24, 3}, {27, 3}, {29, 3}, {5, 3}}, 4, -1},
        {"a solid layer that meets nothing stays in the main world", GAME_LIKE, 1u << FEET | 1u << ALONE,
         {{ALONE, 0}, {0, 0}, {1, 3}, {HITBOX, 1}}, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsSettings s = c.pairs.empty() ? PhysicsSettings() : Matrix(c.pairs);
        LayerGroups g;
        g.Build(s, c.solid);
        for (auto [layer, world] : c.worlds) EXPECT_EQ(g.WorldOf(layer), world) << "layer " << layer;
        EXPECT_EQ(g.WorldCount(), c.count);
        for (int w = 0; w < g.WorldCount(); ++w) EXPECT_EQ(g.Stepped(w), w != c.searchedOnly) << "world " << w;
    }
}

class LayerGroupsTest : public PhysicsTest {
protected:
    static void Use(const std::vector<std::pair<int, int>>& pairs) { Physics2D::ApplySettings(Matrix(pairs)); }

    static uint32_t Next(uint32_t& state) {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    static float Unit(uint32_t& state) { return static_cast<float>(Next(state) % 10000) / 10000.0f; }

    // A crowd of walkers milling about the middle, each with a hitbox child and one with
    // a grabbing ring; static weapons and pick-ups moved by code now and then, a
    // kinematic weapon sweeping through; walkers and pick-ups switched off and on; a
    // solid post far off. Returns each step's contact lines, sorted.
    static std::vector<Lines> Crowd(int steps) {
        uint32_t rng = 7;
        GameObject* post = Place("post", {100, 100});
        post->SetLayer(FEET);
        AddCircle(post, 0.5f);
        std::vector<GameObject*> walkers, statics;
        for (int i = 0; i < 24; ++i) {
            GameObject* go = Place(("w" + std::to_string(i)).c_str(), {Unit(rng) * 6 - 3, Unit(rng) * 6 - 3});
            go->SetLayer(FEET);
            AddBody(go);
            go->AddComponent<ContactRecorder>();
            GameObject* box = Place(("h" + std::to_string(i)).c_str(), go->GetTransform()->Position().XY() + Vector2{0, 0.3f},
                                    go->GetTransform());
            box->SetLayer(HITBOX);
            AddBox(box, {0.6f, 0.6f}, true);
            box->AddComponent<ContactRecorder>();
            if (i == 0) {
                GameObject* ring = Place("ring", go->GetTransform()->Position().XY(), go->GetTransform());
                ring->SetLayer(GRAB);
                AddCircle(ring, 1.5f, true);
            }
            walkers.push_back(go);
        }
        for (int i = 0; i < 10; ++i) {
            GameObject* go = Place(("s" + std::to_string(i)).c_str(), {Unit(rng) * 6 - 3, Unit(rng) * 6 - 3});
            go->SetLayer(i % 2 ? WEAPON : PICK);
            AddCircle(go, i % 2 ? 0.4f : 0.15f, true);
            go->AddComponent<ContactRecorder>();
            statics.push_back(go);
        }
        GameObject* sweep = Place("sweep", {-4, 0});
        sweep->SetLayer(WEAPON);
        AddBody(sweep, RigidbodyType2D::Kinematic)->SetVelocity({2, 0.3f});
        AddCircle(sweep, 0.5f, true);
        sweep->AddComponent<ContactRecorder>();
        GameObject* lone = Place("lone", {0, 0});
        lone->SetLayer(ALONE);
        AddCircle(lone, 0.5f, true);

        std::vector<Lines> out;
        for (int s = 0; s < steps; ++s) {
            for (GameObject* w : walkers) {
                auto* rb = w->GetComponent<Rigidbody2D>();
                const Vector2 p = rb->Position();
                rb->SetVelocity(rb->Velocity() * 0.9f - p * 0.15f + Vector2{Unit(rng) - 0.5f, Unit(rng) - 0.5f});
            }
            if (s % 3 == 0) {
                GameObject* st = statics[Next(rng) % statics.size()];
                st->GetTransform()->SetPosition(Vector3(Unit(rng) * 6 - 3, Unit(rng) * 6 - 3, 0));
            }
            if (s % 17 == 5) {
                GameObject* w = walkers[Next(rng) % walkers.size()];
                w->SetActive(!w->ActiveSelf());
            }
            if (s % 23 == 11) statics[0]->SetActive(!statics[0]->ActiveSelf());
            Step();
            Lines got = Take();
            std::sort(got.begin(), got.end());
            out.push_back(std::move(got));
        }
        return out;
    }
};

TEST_F(LayerGroupsTest, ACrowdInSeparateWorldsGetsTheContactsItGetsInOne) {
    Use({{FEET, FEET}, {HITBOX, WEAPON}, {GRAB, PICK}, {LINK, FEET}, {LINK, HITBOX}, {LINK, PICK}});
    const std::vector<Lines> one = Crowd(300);
    EXPECT_EQ(PhysicsWorld::Instance().WorldCount(), 2);  // the main one, the searched one
    size_t triggers = 0;
    for (const Lines& l : one)
        for (const std::string& line : l) triggers += line.find(" T") != std::string::npos;
    EXPECT_GT(triggers, 200u);  // the scene does meet: hitboxes, weapons, pick-ups

    Application::Reset();
    Journal().clear();
    Use(GAME_LIKE);
    const std::vector<Lines> split = Crowd(300);
    EXPECT_EQ(PhysicsWorld::Instance().WorldCount(), 4);
    ASSERT_EQ(split.size(), one.size());
    for (size_t s = 0; s < one.size(); ++s) ASSERT_EQ(split[s], one[s]) << "step " << s;
}

// The shapes a world holds, every fixture of every body.
int FixturesIn(int world) {
    const b2World* w = world < PhysicsWorld::Instance().WorldCount() ? PhysicsWorld::Instance().WorldAt(world) : nullptr;
    int n = 0;
    for (const b2Body* b = w ? w->GetBodyList() : nullptr; b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

TEST_F(LayerGroupsTest, AGroupsTriggerMeetsItsPartnersIsFoundByQueriesAndFollowsTheMatrix) {
    Use(GAME_LIKE);
    GameObject* walker = Place("walker", {0, 0});
    walker->SetLayer(FEET);
    auto* rb = AddBody(walker);
    AddCircle(walker, 0.3f);
    GameObject* hit = Place("hit", {0, 0}, walker->GetTransform());
    hit->SetLayer(HITBOX);
    AddCircle(hit, 0.25f, true);
    hit->AddComponent<ContactRecorder>();
    GameObject* blade = Place("blade", {2, 0});
    blade->SetLayer(WEAPON);
    AddCircle(blade, 0.25f, true);
    Step();
    EXPECT_EQ(FixturesIn(0), 1);  // the walker's feet
    EXPECT_EQ(FixturesIn(1), 2);  // the hitbox on its shadow, the blade

    // Walking into the blade, through it and out: enter, stay, exit, as in one world.
    rb->SetVelocity({5, 0});
    Lines got;
    for (int i = 0; i < 40; ++i) {
        Step();
        for (std::string& l : Take()) got.push_back(l);
    }
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got.front(), "hit TE blade");
    EXPECT_EQ(got.back(), "hit TX blade");
    EXPECT_EQ(std::count(got.begin(), got.end(), "hit TS blade"), static_cast<long>(got.size()) - 2);

    // Queries find the hitbox where its body is now, some steps' drift after its shadow.
    rb->SetVelocity({0.3f, 0});
    Step(10);
    const Vector2 at = rb->Position();
    std::vector<Collider2D*> found;
    Physics2D::OverlapCircleAll(at + Vector2{0.3f, 0}, 0.06f, LayerMask::Of(HITBOX), found);
    EXPECT_EQ(found, std::vector<Collider2D*>{hit->GetComponent<Collider2D>()});
    Physics2D::OverlapCircleAll(at + Vector2{-0.3f, 0}, 0.04f, LayerMask::Of(HITBOX), found);
    EXPECT_TRUE(found.empty());
    std::vector<RaycastHit2D> hits;
    Physics2D::CircleCastAll(at + Vector2{0, 2}, 0.05f, {0, -1}, 4, LayerMask::Of(HITBOX), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 2 - 0.25f - 0.05f, 1e-3f);

    // A body fallen asleep still meets a weapon moved onto it, and is left asleep: a
    // trigger pushes nothing.
    rb->SetVelocity({0, 0});
    Step(60);
    ASSERT_FALSE(rb->IsAwake());
    Take();
    blade->GetTransform()->SetPosition(Vector3(rb->Position() + Vector2{0.3f, 0}, 0));
    Step(2);
    EXPECT_EQ(Take(), (Lines{"hit TE blade", "hit TS blade"}));
    EXPECT_FALSE(rb->IsAwake());
    blade->GetTransform()->SetPosition({2, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"hit TX blade"}));

    // Back on the blade, then the matrix links the group to the feet: the shapes move
    // to the main world and the touching pair carries on, no exit, no second enter.
    rb->SetVelocity({0, 0});
    rb->SetPosition({2, 0});
    Step(2);
    EXPECT_EQ(Take(), (Lines{"hit TE blade", "hit TS blade"}));
    Physics2D::IgnoreLayerCollision(HITBOX, FEET, false);
    Step();
    EXPECT_EQ(FixturesIn(0), 3);
    EXPECT_EQ(FixturesIn(1), 0);
    EXPECT_EQ(Take(), (Lines{"hit TS blade"}));

    // Unlinked again, a solid shape on the weapons' layer keeps the group in the main
    // world, where it meets the hitbox as a trigger does.
    Physics2D::IgnoreLayerCollision(HITBOX, FEET, true);
    Step();
    EXPECT_EQ(FixturesIn(0), 1);
    Take();
    GameObject* wall = Place("wall", {2.3f, 0});
    wall->SetLayer(WEAPON);
    AddBox(wall, {0.2f, 0.2f});
    Step();
    EXPECT_EQ(FixturesIn(0), 4);
    Lines met = Take();
    std::sort(met.begin(), met.end());
    EXPECT_EQ(met, (Lines{"hit TE wall", "hit TS blade"}));
}

}  // namespace
