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
int Count(const std::string& name) {
    int n = 0;
    for (const auto& d : Destroyed()) n += d == name;
    return n;
}
}  // namespace

class DestroyQueueTest : public testing_support::EngineTest {
protected:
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
    b->GetTransform()->SetParent(a->GetTransform());
    Frame(0.0);
    EXPECT_EQ(Count("a"), 1);
    EXPECT_EQ(Count("b"), 1);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}

TEST_F(DestroyQueueTest, ObjectMovedUnderADestroyedObjectByItsDestroyHookGoesOnce) {
    struct Grabber : Component {
        GameObject* grab = nullptr;
        void OnDestroy() override { grab->GetTransform()->SetParent(GetTransform()); }
    };
    auto* a = GameObject::Create("a");
    auto* b = Make("b");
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
    child->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(child->IsDestroyRequested());
    Frame(0.0);
    EXPECT_EQ(Count("parent"), 1);
    EXPECT_EQ(Count("child"), 1);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}
