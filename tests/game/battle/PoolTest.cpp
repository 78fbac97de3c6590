/*
 * Checks how a pool makes, binds, stores, reuses and destroys its elements, using small test
 * components that record what the pool does to them. The templates are JSON that names those
 * components by their registered names, so registration has to succeed before SetUp builds a
 * template. The tests call Init on a pool first, then take with Get and return with Release, and
 * read the outcome from the pool's counts, the object's active flag and the component's own
 * fields.
 */
#include <memory>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "game/battle/chests/Chest.hpp"
#include "game/battle/pools/ChestPool.hpp"
#include "game/battle/pools/TypedPool.hpp"
#include "support/EngineTest.hpp"

using engine::GameObject;
using engine::Template;

namespace {
// Bind adds one to binds, so the number shows how often a single element was bound. Forever never
// finishes by itself: when a handle to it stops running, something outside ended it.
struct PooledThing : engine::Component {
    int binds = 0;
    engine::Routine Forever() {
        for (;;) co_await engine::NextFrame();
    }
};
struct ThingPool : Nocthar::TypedPool<PooledThing> {
    void Bind(PooledThing* e) override { ++e->binds; }
};
// Init stores its arguments so that a test can read what the pool passed in. The empty overrides
// keep a take free of other chest behaviour.
struct TestChest : Nocthar::Chest {
    engine::Transform* itemsParent = nullptr;
    Nocthar::EntityManager* manager = nullptr;
    void Init(Nocthar::EntityManager* m, Nocthar::Character*, engine::Transform* parent) override {
        manager = m;
        itemsParent = parent;
    }
    void Setup(Nocthar::ChestBlueprint*) override {}
    void OpenChest(bool) override {}
};
// Runs during static initialization, before a test starts. The strings must match the "type"
// values in the JSON templates exactly. Because of &&, the second registration is skipped when the
// first returns false.
const bool registered = engine::ComponentRegistry::Add<PooledThing>("PooledThing") &&
                        engine::ComponentRegistry::Add<TestChest>("PoolTestChest");
}  // namespace

class PoolTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(registered);
        thing = Template::FromJson(R"({"type": "Template", "root": {"name": "Thing", "components": [{"type": "PooledThing"}]}})");
        bare = Template::FromJson(R"({"type": "Template", "root": {"name": "Bare"}})");
        ASSERT_TRUE(thing && bare);
        pool = GameObject::Create("Pools")->AddComponent<ThingPool>();
    }
    // Pools are given raw pointers from get(), so ownership stays with the fixture while a test
    // runs.
    std::unique_ptr<Template> thing, bare;
    ThingPool* pool = nullptr;
};

TEST_F(PoolTest, FirstTakeMakesBindsAndActivatesAndLaterTakesReuse) {
    pool->Init(nullptr, nullptr, thing.get(), true, 10, 10000);
    PooledThing* a = pool->Get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->binds, 1);
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->Parent(), pool->GetTransform()) << "made under the pool's own object";
    EXPECT_EQ(pool->CountAll(), 1);
    EXPECT_EQ(pool->CountActive(), 1);

    EXPECT_TRUE(pool->Release(a));
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool->CountInactive(), 1);
    PooledThing* again = pool->Get();
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->binds, 1) << "bound once for all its lives";
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool->CountAll(), 1);
}

TEST_F(PoolTest, PrewarmMakesElementsUpToTheCountAndLaterTakesMakeNone) {
    pool->Init(nullptr, nullptr, thing.get(), true, 2, 10000);
    PooledThing* out = pool->Get();
    // Four are made here, since 1 active + 4 inactive = 5. The 2 passed to Init does not cap this
    // number.
    pool->Prewarm(5);
    EXPECT_EQ(pool->CountAll(), 5) << "the element already out counts towards the number";
    EXPECT_EQ(pool->CountInactive(), 4);
    EXPECT_TRUE(out->GetGameObject()->ActiveSelf());
    pool->Prewarm(3);
    EXPECT_EQ(pool->CountAll(), 5) << "never shrinks";
    PooledThing* taken[4];
    for (auto*& t : taken) {
        t = pool->Get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->binds, 1);
        EXPECT_TRUE(t->GetGameObject()->ActiveSelf());
    }
    EXPECT_EQ(pool->CountAll(), 5) << "taking the prewarmed ones made no new element";

    ThingPool* small = GameObject::Create("Small")->AddComponent<ThingPool>();
    // The last argument, 3, is the limit on stored elements, so a request for 10 stops at three.
    small->Init(nullptr, nullptr, thing.get(), true, 2, 3);
    small->Prewarm(10);
    EXPECT_EQ(small->CountInactive(), 3) << "no more kept than the pool keeps";
    ThingPool* none = GameObject::Create("None")->AddComponent<ThingPool>();
    none->Init(nullptr, nullptr, nullptr, true, 2, 10);
    none->Prewarm(4);
    EXPECT_EQ(none->CountAll(), 0);
}

TEST_F(PoolTest, SecondReturnWithoutATakeIsRefused) {
    pool->Init(nullptr, nullptr, thing.get(), true, 10, 10000);
    PooledThing* a = pool->Get();
    EXPECT_TRUE(pool->Release(a));
    EXPECT_FALSE(pool->Release(a));
    EXPECT_EQ(pool->CountInactive(), 1);
    EXPECT_EQ(pool->Get(), a);
    // Had the element been stored twice, this take would hand out the same pointer while the take
    // above still holds it.
    EXPECT_EQ(pool->Get() == a, false) << "the refused return did not store it twice";
}

TEST_F(PoolTest, ReturnBeyondTheMaximumDestroysTheElement) {
    // With a maximum of 1, the return of a fills the store and b finds no room.
    pool->Init(nullptr, nullptr, thing.get(), true, 1, 1);
    PooledThing* a = pool->Get();
    PooledThing* b = pool->Get();
    ASSERT_NE(a, b);
    pool->Release(a);
    GameObject* bObject = b->GetGameObject();
    pool->Release(b);
    // Read before the next frame, while the destruction is only requested and the object can still
    // be asked.
    EXPECT_TRUE(bObject->IsDestroyRequested());
    EXPECT_FALSE(a->GetGameObject()->IsDestroyRequested());
    Frame();
    EXPECT_EQ(pool->CountInactive(), 1);
}

TEST_F(PoolTest, ReturnEndsTheElementsRoutines) {
    pool->Init(nullptr, nullptr, thing.get(), true, 10, 10000);
    PooledThing* a = pool->Get();
    const engine::RoutineHandle h = a->StartRoutine(a->Forever());
    // A frame passes first to show that the routine keeps running by itself, so its later end
    // comes from Release.
    Frame();
    ASSERT_TRUE(h.IsRunning());
    pool->Release(a);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(PoolTest, WithoutTemplateOrElementItHandsOutNothing) {
    pool->Init(nullptr, nullptr, nullptr, true, 10, 10000);
    EXPECT_EQ(pool->Get(), nullptr);
    EXPECT_FALSE(pool->Release(nullptr));

    auto* other = GameObject::Create("Other")->AddComponent<ThingPool>();
    other->Init(nullptr, nullptr, bare.get(), true, 10, 10000);
    EXPECT_EQ(other->Get(), nullptr);
    EXPECT_EQ(other->Get(), nullptr);
    int reports = 0;
    // Each comparison adds 0 or 1. A sum of 1 after two failed takes means the second one stayed
    // silent.
    for (const auto& e : log.Entries()) reports += e.text.find("has no component of the pooled type") != std::string::npos;
    EXPECT_EQ(reports, 1) << "reported once";
    EXPECT_EQ(other->CountAll(), 0);
}

TEST_F(PoolTest, ChestPoolHandsItsOwnTransformToTheChest) {
    auto chest = Template::FromJson(R"({"type": "Template", "root": {"name": "Chest", "components": [{"type": "PoolTestChest"}]}})");
    auto* chests = GameObject::Create("ChestPool")->AddComponent<Nocthar::ChestPool>();
    chests->Init(nullptr, nullptr, chest.get(), true, 10, 10000);
    auto* c = dynamic_cast<TestChest*>(chests->Get());
    ASSERT_NE(c, nullptr);
    // The test never calls Init on the chest, so itemsParent can only have been set by the pool.
    EXPECT_EQ(c->itemsParent, chests->GetTransform());
}
