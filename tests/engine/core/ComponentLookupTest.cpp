// GetComponent keeps its last answers per object: they must follow every add and removal.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
// A lookup of Base can be answered by either derived type, so adding or removing one of them must
// also change the answer for Base.
struct Base : Component {};
struct DerivedA : Base {};
struct DerivedB : Base {};
struct Other : Component {};
// Not a Component itself, so a lookup by this type has to cast across to another base of the
// object.
struct Interface {
    virtual ~Interface() = default;
};
struct WithInterface : Component, Interface {};
}  // namespace

class ComponentLookupTest : public testing_support::EngineTest {};

TEST_F(ComponentLookupTest, AnswersFollowAddsAndRemovals) {
    GameObject* go = GameObject::Create("x");
    EXPECT_EQ(go->GetComponent<Base>(), nullptr);
    EXPECT_EQ(go->GetComponent<Base>(), nullptr);  // the kept miss
    // A remembered null for Base must be dropped here, although the type added is DerivedB.
    auto* b = go->AddComponent<DerivedB>();
    EXPECT_EQ(go->GetComponent<Base>(), b);
    auto* a = go->AddComponent<DerivedA>();
    EXPECT_EQ(go->GetComponent<Base>(), b);  // still the first one
    EXPECT_EQ(go->GetComponent<DerivedA>(), a);
    EXPECT_EQ(go->GetComponent<Transform>(), go->GetTransform());

    // Removal waits for the end of the frame, so a frame has to run before the answers change.
    Destroy(b);
    Frame();
    // The answer moves on to the next match in order of adding; it does not become null.
    EXPECT_EQ(go->GetComponent<Base>(), a);
    EXPECT_EQ(go->GetComponent<DerivedB>(), nullptr);
    Destroy(a);
    Frame();
    EXPECT_EQ(go->GetComponent<Base>(), nullptr);
    EXPECT_EQ(go->GetComponent<DerivedA>(), nullptr);
}

TEST_F(ComponentLookupTest, MoreTypesThanKeptAnswersAndInterfacesStayRight) {
    GameObject* go = GameObject::Create("x");
    auto* a = go->AddComponent<DerivedA>();
    auto* o = go->AddComponent<Other>();
    auto* w = go->AddComponent<WithInterface>();
    GameObject* elsewhere = GameObject::Create("y");
    auto* a2 = elsewhere->AddComponent<DerivedA>();
    // Each round asks the first object for six types, hits and misses mixed, and the second object
    // for two. Later rounds repeat the questions after the others had a chance to push the answers
    // out or mix them up.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(go->GetComponent<DerivedA>(), a);
        EXPECT_EQ(go->GetComponent<Base>(), a);
        EXPECT_EQ(go->GetComponent<Other>(), o);
        EXPECT_EQ(go->GetComponent<DerivedB>(), nullptr);
        // Interface is the second base of w, so the right answer is the address of that part of
        // the object.
        EXPECT_EQ(go->GetComponent<Interface>(), static_cast<Interface*>(w));
        EXPECT_EQ(go->GetComponent<WithInterface>(), w);
        EXPECT_EQ(elsewhere->GetComponent<DerivedA>(), a2);
        EXPECT_EQ(elsewhere->GetComponent<Interface>(), nullptr);
    }
}

namespace {
// Kept outside the component, which no longer exists when the test reads the flag.
bool& SawGoneComponent() {
    static bool saw = false;
    return saw;
}
struct LooksOnTheWayOut : Component {
    // Runs in the middle of the object's teardown, so the owner must still answer lookups at this
    // point.
    ~LooksOnTheWayOut() override {
        if (GetGameObject()->GetComponent<Other>()) SawGoneComponent() = true;
    }
};
}  // namespace

TEST_F(ComponentLookupTest, ADestructorNeverGetsAnAnswerNamingAComponentAlreadyGone) {
    SawGoneComponent() = false;
    GameObject* go = GameObject::Create("x");
    go->AddComponent<LooksOnTheWayOut>();
    go->AddComponent<Other>();  // added later, so destroyed first
    // Makes the object remember Other, so that a stale answer would be there for the destructor to
    // find.
    EXPECT_NE(go->GetComponent<Other>(), nullptr);
    Destroy(go);
    Frame();
    EXPECT_FALSE(SawGoneComponent());
}
