// Transforms, re-parenting, component look-ups and scenes.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
// Exercises the object tree: world and local transforms, parenting, activity inherited from
// parents, component searches and the scenes that hold the roots. GameObject::Create without a
// parent puts the object among the active scene's roots, and the tests then read positions,
// parents and root counts back. Enable and disable hooks run inside the call that triggers them,
// while Destroy and LoadScene take effect only when Frame() runs. The later tests use hooks that
// rearrange the tree while the engine is still walking it.
struct Marker : Component {
    int id = 0;
};
struct Other : Component {};

// Compares with a tolerance because a quarter turn goes through sine and cosine, which leave small
// rounding errors in floats.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}
}  // namespace

class HierarchyTest : public testing_support::EngineTest {};

TEST_F(HierarchyTest, LocalAndWorldConversion) {
    auto* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({10, 0, 1});
    parent->GetTransform()->SetLocalRotation(90);
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    auto* child = GameObject::Create("child", parent->GetTransform());
    child->GetTransform()->SetLocalPosition({1, 0, 0.5f});
    // Scaled by 2, turned a quarter counter-clockwise, moved by the parent.
    ExpectNear(child->GetTransform()->Position(), {10, 2, 1.5f});
    EXPECT_FLOAT_EQ(child->GetTransform()->Rotation(), 90);
    // The inverse path undoes the steps in reverse order: minus the parent gives (0, 4, 0), turned
    // back by 90 degrees gives (4, 0, 0), and divided by the scale of 2 gives (2, 0, 0).
    child->GetTransform()->SetPosition({10, 4, 1});
    ExpectNear(child->GetTransform()->LocalPosition(), {2, 0, 0});
    ExpectNear(parent->GetTransform()->InverseTransformPoint({10, 4, 1}), {2, 0, 0});
}

TEST_F(HierarchyTest, ReparentingKeepsTheWorldPositionOrTheLocalOne) {
    auto* a = GameObject::Create("a");
    a->GetTransform()->SetPosition({5, 5, 0});
    auto* b = GameObject::Create("b");
    b->GetTransform()->SetPosition({1, 2, 0});
    // By default the world position is kept, so the local one is recomputed: (1, 2) - (5, 5) =
    // (-4, -3). b also leaves the root list, so only a is counted.
    b->GetTransform()->SetParent(a->GetTransform());
    ExpectNear(b->GetTransform()->Position(), {1, 2, 0});
    ExpectNear(b->GetTransform()->LocalPosition(), {-4, -3, 0});
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 1u);
    // With false the local numbers stay as they are and, without a parent, become the world
    // position, so the object jumps from (1, 2) to (-4, -3).
    b->GetTransform()->SetParent(nullptr, false);
    ExpectNear(b->GetTransform()->Position(), {-4, -3, 0});
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 2u);
    // No cycles.
    a->GetTransform()->SetParent(b->GetTransform());
    // a is already below b, so this call would close a loop. It has to leave both parents
    // unchanged, or walks up or down the tree would never end.
    b->GetTransform()->SetParent(a->GetTransform());
    EXPECT_EQ(a->Parent(), b);
    EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDeactivates) {
    // Records the last hook that ran. It starts as false, so a true value right after AddComponent
    // proves that OnEnable was called without waiting for a frame.
    struct Flag : Component {
        bool enabled = false;
        void OnEnable() override { enabled = true; }
        void OnDisable() override { enabled = false; }
    };
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* obj = GameObject::Create("obj");
    auto* f = obj->AddComponent<Flag>();
    EXPECT_TRUE(f->enabled);
    // The move alone must trigger OnDisable. Only the inherited state changes: the object's own
    // switch stays on, so ActiveSelf is still true.
    obj->GetTransform()->SetParent(off->GetTransform());
    EXPECT_FALSE(f->enabled);
    EXPECT_FALSE(obj->ActiveInHierarchy());
    EXPECT_TRUE(obj->ActiveSelf());
}

TEST_F(HierarchyTest, ComponentLookupsInChildrenArePreOrderAndInParentsGoUp) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root->GetTransform());
    auto* a1 = GameObject::Create("a1", a->GetTransform());
    auto* b = GameObject::Create("b", root->GetTransform());
    a1->AddComponent<Marker>()->id = 1;
    b->AddComponent<Marker>()->id = 2;
    // Pre-order visits root, a, a1, b. The marker on a1 therefore wins over the one on b, although
    // b is closer to the root.
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 1);
    a->SetActive(false);
    // Switching a off hides its whole subtree from the default search, a1 included. Passing true
    // brings inactive objects back into it.
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->id, 1);
    root->AddComponent<Marker>()->id = 0;
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 0);  // the object itself first
    // The upward search also begins with the object itself, so a1 finds its own marker, while a
    // has none and gets the root's. Both are inactive at this point, and that does not stop the
    // search.
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, 1);
    EXPECT_EQ(a->GetComponentInParent<Marker>()->id, 0);
    EXPECT_EQ(root->GetComponent<Other>(), nullptr);
    EXPECT_EQ(root->Find("a/a1"), a1);
    EXPECT_EQ(root->Find("a/none"), nullptr);
}

TEST_F(HierarchyTest, FindObjectOfTypeTakesTheFirstActiveEnabled) {
    auto* x = GameObject::Create("x")->AddComponent<Marker>();
    x->id = 1;
    auto* y = GameObject::Create("y")->AddComponent<Marker>();
    y->id = 2;
    EXPECT_EQ(SceneManager::FindObjectOfType<Marker>()->id, 1);
    x->SetEnabled(false);
    EXPECT_EQ(SceneManager::FindObjectOfType<Marker>()->id, 2);
    y->GetGameObject()->SetActive(false);
    EXPECT_EQ(SceneManager::FindObjectOfType<Marker>(), nullptr);
    auto* z = GameObject::Create("z")->AddComponent<Marker>();
    z->id = 3;
    // The object moves to the persistent scene, and the search has to cover that scene as well as
    // the active one.
    SceneManager::DontDestroyOnLoad(z->GetGameObject());
    EXPECT_EQ(SceneManager::FindObjectOfType<Marker>()->id, 3);
}

TEST_F(HierarchyTest, SceneLoadIsDeferredAndPersistentObjectsSurvive) {
    // Static, so the lambdas can use it without capturing it. It keeps its contents if the test is
    // repeated in one process, hence the clear().
    static std::vector<std::string> built;
    built.clear();
    SceneManager::Register(0, "Menu", [](Scene& s) {
        built.push_back(s.Name());
        GameObject::Create("menu object");
    });
    SceneManager::Register(1, "Game", [](Scene& s) {
        built.push_back(s.Name());
        GameObject::Create("game object");
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    auto* keeper = GameObject::Create("keeper");
    SceneManager::DontDestroyOnLoad(keeper);
    EXPECT_TRUE(SceneManager::LoadScene("Game"));
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Menu");  // not before the end of the frame
    Frame();
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Game");
    EXPECT_EQ(SceneManager::ActiveScene().BuildIndex(), 1);
    EXPECT_NE(SceneManager::ActiveScene().FindRoot("game object"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene().FindRoot("menu object"), nullptr);
    EXPECT_NE(SceneManager::PersistentScene().FindRoot("keeper"), nullptr);
    // No scene is registered under 7, so the request fails at once and no builder runs, as the
    // list of built names confirms.
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_EQ(built, (std::vector<std::string>{"Menu", "Game"}));
    SceneManager::ClearRegistry();
}

// A hook that moves a sibling out while the parent is switched on or off must not make
// the loop over the children skip the next one.
TEST_F(HierarchyTest, ChildMovedAwayByAHookDuringActivationLeavesNoSiblingBehind) {
    struct Mover : Component {
        GameObject* away = nullptr;
        Transform* to = nullptr;
        void OnEnable() override { Move(); }
        void OnDisable() override { Move(); }
        void Move() {
            // The test fills in away only after AddComponent returns, so a hook that runs before
            // then must do nothing.
            if (away) away->GetTransform()->SetParent(to);
        }
    };
    auto* elsewhere = GameObject::Create("elsewhere");
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* first = GameObject::Create("first", parent->GetTransform());
    auto* second = GameObject::Create("second", parent->GetTransform());
    auto* third = GameObject::Create("third", parent->GetTransform());
    auto* mover = second->AddComponent<Mover>();
    mover->away = first;
    mover->to = elsewhere->GetTransform();
    // Moving first out while second is being enabled shrinks the list from [first, second, third]
    // to [second, third]. A loop that simply went on to index 2 would be past the end, and third
    // would stay inactive.
    parent->SetActive(true);
    EXPECT_TRUE(second->ActiveInHierarchy());
    EXPECT_TRUE(third->ActiveInHierarchy());
    // Now the sibling that moves is one the loop has not reached yet. It lands under an active
    // parent, so the switch-off of its old parent must no longer apply to it.
    mover->away = third;
    parent->SetActive(false);
    EXPECT_FALSE(second->ActiveInHierarchy());
    EXPECT_TRUE(third->ActiveInHierarchy());  // now under the active "elsewhere"
    EXPECT_EQ(third->Parent(), elsewhere);
}

TEST_F(HierarchyTest, ChildMovedAwayByADestroyHookLeavesNoSiblingWithoutItsHooks) {
    struct Count : Component {
        int* destroyed = nullptr;
        void OnDestroy() override { ++*destroyed; }
    };
    // Counts like the others, then moves a sibling to the root level in the middle of the
    // destruction. The sibling must still be a valid object at that moment.
    struct Mover : Count {
        GameObject* away = nullptr;
        void OnDestroy() override {
            Count::OnDestroy();
            away->GetTransform()->SetParent(nullptr);
        }
    };
    int destroyed = 0;
    auto* parent = GameObject::Create("parent");
    auto* first = GameObject::Create("first", parent->GetTransform());
    auto* second = GameObject::Create("second", parent->GetTransform());
    auto* third = GameObject::Create("third", parent->GetTransform());
    first->AddComponent<Count>()->destroyed = &destroyed;
    auto* mover = second->AddComponent<Mover>();
    mover->destroyed = &destroyed;
    mover->away = first;
    third->AddComponent<Count>()->destroyed = &destroyed;
    Destroy(parent);
    Frame(0.0);
    // One call for each of the three objects: a lower number means a skipped sibling, a higher one
    // a repeated hook. The root count shows that first did not escape by becoming a root.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}

TEST_F(HierarchyTest, RootMovedByAHookDuringASceneLoadLeavesNoRootWithoutItsHooks) {
    struct Count : Component {
        int* destroyed = nullptr;
        GameObject* under = nullptr;
        void OnDestroy() override {
            ++*destroyed;
            // For a this turns a root into a child of c during the unload. The list goes from [a,
            // b, c] to [b, c], so a loop continuing at index 1 would skip b, and walking c's
            // children must not run a's hook again.
            if (under) GetTransform()->SetParent(under->GetTransform());
        }
    };
    int destroyed = 0;
    SceneManager::Register(0, "Menu", [](Scene&) {});
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* c = GameObject::Create("c");
    a->AddComponent<Count>()->destroyed = &destroyed;
    a->GetComponent<Count>()->under = c;
    b->AddComponent<Count>()->destroyed = &destroyed;
    c->AddComponent<Count>()->destroyed = &destroyed;
    ASSERT_TRUE(SceneManager::LoadScene(0));
    Frame();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
    SceneManager::ClearRegistry();
}

TEST_F(HierarchyTest, ObjectAskingToSurviveFromItsOwnDestroyHookStillGoes) {
    struct Clinger : Component {
        // Asks for a move to the persistent scene when destruction is already under way, which is
        // too late to cancel it.
        void OnDestroy() override { SceneManager::DontDestroyOnLoad(GetGameObject()); }
    };
    SceneManager::Register(0, "Menu", [](Scene&) {});
    GameObject::Create("clinger")->AddComponent<Clinger>();
    ASSERT_TRUE(SceneManager::LoadScene(0));
    Frame();
    // Both scenes must be empty: the object may neither survive in the persistent scene nor remain
    // in the new one, whose builder creates nothing.
    EXPECT_EQ(SceneManager::PersistentScene().RootCount(), 0u);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
    SceneManager::ClearRegistry();
}
