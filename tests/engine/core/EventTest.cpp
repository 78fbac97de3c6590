// Multicast events: identity, snapshots, and listeners tied to their component.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
std::vector<std::string> calls;

struct Listener : Component {
    std::string name = "l";
    void OnHit(float d) { calls.push_back(name + ":" + std::to_string(static_cast<int>(d))); }
};
}  // namespace

class EventTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

TEST_F(EventTest, AddAndRemoveByIdentity) {
    Event<float> e;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    a->name = "a";
    e.Add(a, &Listener::OnHit);
    e.Add(a, &Listener::OnHit);  // a delegate added twice runs twice
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:1"}));
    e.Remove(a, &Listener::OnHit);
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2"}));
    e.Remove(a, &Listener::OnHit);
    e.Remove(a, &Listener::OnHit);  // removing an absent listener changes nothing
    EXPECT_TRUE(e.Empty());
}

TEST_F(EventTest, InvocationRunsOverASnapshot) {
    Event<float> e;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    a->name = "a";
    b->name = "b";
    // a's first call removes b and adds a lambda: b still runs this time, the lambda does not.
    e.AddOwned(a, [&](float) {
        calls.push_back("first");
        e.Remove(b, &Listener::OnHit);
        e.Add(Event<float>::Callback([](float) { calls.push_back("added"); }));
    });
    e.Add(b, &Listener::OnHit);
    e.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "b:3"}));
    calls.clear();
    e.Clear();
    e.Add(Event<float>::Callback([](float) { calls.push_back("plain"); }));
    e.Invoke(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
}

TEST_F(EventTest, ListenerOfADestroyedComponentIsNeverCalled) {
    Event<float> e;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    a->name = "a";
    e.Add(a, &Listener::OnHit);
    e.AddOwned(a, [a](float) { calls.push_back(a->name + ":lambda"); });
    Destroy(a->GetGameObject());
    Frame();
    e.Invoke(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(e.Count(), 0);
}

TEST_F(EventTest, RemoveAllOfAnObject) {
    Event<float> e;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    e.Add(a, &Listener::OnHit);
    e.AddOwned(a, [](float) { calls.push_back("owned"); });
    e.RemoveAllOf(a);
    e.Invoke(1);
    EXPECT_TRUE(calls.empty());
}

// Subscribing in a fight must not reach the heap: reserved room holds, and a list
// copied because an invocation held it keeps the room it had.
TEST_F(EventTest, ReservedRoomOutlivesClearingAndCopyOnWrite) {
    Event<float> e;
    e.Reserve(8);
    const size_t room = e.Capacity();
    ASSERT_GE(room, 8u);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 8; ++i) e.Add([](float) {});
        EXPECT_EQ(e.Capacity(), room) << "round " << round;
        e.Clear();
    }
    // A listener that subscribes another during the invocation makes the list be
    // copied; the copy keeps the room, and the late one is not called by this round.
    int late = 0;
    e.Add([&](float) { e.Add([&](float) { ++late; }); });
    e.Invoke(1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(e.Count(), 2);
    EXPECT_GE(e.Capacity(), room);
    e.Invoke(1);
    EXPECT_EQ(late, 1);
}
