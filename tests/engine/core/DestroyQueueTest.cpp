// Deferred destruction when the hierarchy changes between the request and the end of
// the frame: every requested object goes exactly once, and nothing is freed twice.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
// Holds copies of the names, since the objects are gone by the time the tests look.
std::vector<std::string>& Destroyed() {
    static std::vector<std::string> d;
    return d;
}
struct Watch : Component {
    void OnDestroy() override { Destroyed().push_back(GetGameObject()->Name()); }
};
GameObject* Make(const char* name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<Watch>();
    return go;
}
// Each match adds 1, so 0 means an object was missed and 2 that its hook ran twice.
int Count(const std::string& name) {
    int n = 0;
    for (const auto& d : Destroyed()) n += d == name;
    return n;
}
}  // namespace

class DestroyQueueTest : public testing_support::EngineTest {
protected:
    // The list is static and outlives a test. Clearing it after the base set-up also drops
    // anything recorded during that set-up.
    void SetUp() override {
        EngineTest::SetUp();
        Destroyed().clear();
    }
};

TEST_F(DestroyQueueTest, ObjectQueuedAndThenMovedUnderAnotherQueuedObjectGoesOnce) {
    auto* a = Make("a");
    auto* b = Make("b");
    Destroy(a);
    Destroy(b);
    // b can now be reached twice, by its own request and as a child of a, yet must be destroyed
    // once.
    b->GetTransform()->SetParent(a->GetTransform());
    Frame(0.0);
    EXPECT_EQ(Count("a"), 1);
    EXPECT_EQ(Count("b"), 1);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}

TEST_F(DestroyQueueTest, ObjectMovedUnderADestroyedObjectByItsDestroyHookGoesOnce) {
    // Reparents in the middle of its own object's destruction, when the set of children to take
    // along may already be in use.
    struct Grabber : Component {
        GameObject* grab = nullptr;
        void OnDestroy() override { grab->GetTransform()->SetParent(GetTransform()); }
    };
    auto* a = GameObject::Create("a");
    auto* b = Make("b");
    // Set before the frame ends, because the hook uses grab without a null check.
    a->AddComponent<Grabber>()->grab = b;
    Destroy(a);
    Destroy(b);
    Frame(0.0);
    EXPECT_EQ(Count("b"), 1);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}

TEST_F(DestroyQueueTest, ChildMovedOutOfADestroyedParentIsStillDestroyed) {
    auto* parent = Make("parent");
    auto* child = Make("child", parent->GetTransform());
    Destroy(parent);
    // Makes the child a root again. The request made on the parent already covers it, and moving
    // away does not cancel that.
    child->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(child->IsDestroyRequested());
    Frame(0.0);
    EXPECT_EQ(Count("parent"), 1);
    EXPECT_EQ(Count("child"), 1);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}

// From the request on the object gets no hooks and no routines: not from a switch-off
// before the end of the frame, nor on a component added after the request.
TEST_F(DestroyQueueTest, NoHooksOrRoutinesAfterTheRequest) {
    // Logs only once out is set. AddComponent runs the create and enable hooks before it returns,
    // so those two are not recorded for a component added to an active object.
    struct Trace : Component {
        std::vector<std::string>* out = nullptr;
        void OnCreate() override { Log("create"); }
        void OnEnable() override { Log("enable"); }
        void OnDisable() override { Log("disable"); }
        void OnDestroy() override { Log("destroy"); }
        void Log(const char* what) {
            if (out) out->push_back(what);
        }
    };
    std::vector<std::string> first, added;
    auto* go = GameObject::Create("go");
    go->AddComponent<Trace>()->out = &first;
    first.clear();
    Destroy(go);
    // On a live object this pair would log a disable and an enable.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(first.empty());
    // Notes its creation in a flag of its own, because out is still null when AddComponent would
    // call the hook.
    struct Late : Trace {
        void OnCreate() override {
            Trace::OnCreate();
            created = true;
        }
        bool created = false;
    };
    auto* late = go->AddComponent<Late>();
    EXPECT_FALSE(late->created);
    EXPECT_FALSE(late->IsActiveAndEnabled());
    struct R {
        // Counts before its first wait, so steps staying 0 shows that the body was not entered at
        // all. The pointer refers to a local of the test, which outlives the routine.
        static Routine Forever(int* steps) {
            for (;;) {
                ++*steps;
                co_await NextFrame();
            }
        }
    };
    int steps = 0;
    // The refused start still returns a handle, one that reports it is not running.
    EXPECT_FALSE(late->StartRoutine(R::Forever(&steps)).IsRunning());
    EXPECT_EQ(steps, 0);
    Frame(0.0);
    // The one disable and destroy of the object's end.
    EXPECT_EQ(first, (std::vector<std::string>{"disable", "destroy"}));
}
