// The object pool's rules and the references that go stale with its elements.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

// Tests ObjectPool together with ObjectRef, the reference that notices when its target's life has
// ended. CountingPool uses plain heap objects and counts the pool's four actions, which shows when
// the pool creates, reuses, refuses or destroys. ShotPool uses scene objects, where returning an
// element must also end the references to its components and children. Destruction of scene
// objects is deferred, so tests call Frame() before they expect a reference to be null.
struct Shot : Component {
    int hits = 0;
};

// A pool of plain heap objects that counts its actions.
struct Counted {
    int id = 0;
};

struct CountingPool {
    int created = 0, got = 0, released = 0, destroyed = 0;
    // Owns the objects, while the pool handles raw pointers only. Declared before pool, so it is
    // destroyed after it.
    std::vector<std::unique_ptr<Counted>> alive;
    ObjectPool<Counted> pool;

    // The actions capture this, so a CountingPool must stay at the address where it was built.
    explicit CountingPool(int maxSize = 10000, bool check = true)
        : pool([this] { return Create(); }, [this](Counted*) { ++got; }, [this](Counted*) { ++released; },
               [this](Counted* c) { Destroy(c); }, check, 4, maxSize) {}

    Counted* Create() {
        ++created;
        alive.push_back(std::make_unique<Counted>());
        alive.back()->id = created;
        // The pointer stays valid when the vector grows, because only the unique_ptr moves and not
        // the object it owns.
        return alive.back().get();
    }
    void Destroy(Counted* c) {
        ++destroyed;
        // Finds the owner by address, and erasing it frees the object, so c must not be used
        // afterwards.
        std::erase_if(alive, [c](const auto& p) { return p.get() == c; });
    }
};

// A pool of scene objects, each with a Shot, switched off while kept.
struct ShotPool {
    int created = 0;
    ObjectPool<GameObject> pool{[this] {
                                    ++created;
                                    GameObject* go = GameObject::Create("Shot");
                                    go->AddComponent<Shot>();
                                    // A new object starts switched off like a kept one, so the
                                    // take action can switch on both in the same way.
                                    go->SetActive(false);
                                    return go;
                                },
                                [](GameObject* go) { go->SetActive(true); },
                                [](GameObject* go) { go->SetActive(false); },
                                [](GameObject* go) { engine::Destroy(go); }};
};

}  // namespace

class ObjectPoolTest : public testing_support::EngineTest {};

TEST_F(ObjectPoolTest, FirstTakeCreatesOnceAndReturnThenTakeGivesTheSameObject) {
    CountingPool p;
    Counted* a = p.pool.Get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(p.created, 1);
    EXPECT_EQ(p.got, 1);
    EXPECT_EQ(p.pool.CountAll(), 1);
    EXPECT_EQ(p.pool.CountActive(), 1);
    EXPECT_EQ(p.pool.CountInactive(), 0);

    EXPECT_TRUE(p.pool.Release(a));
    EXPECT_EQ(p.released, 1);
    EXPECT_EQ(p.pool.CountActive(), 0);
    EXPECT_EQ(p.pool.CountInactive(), 1);

    // Reuse runs the take action again but not the create action: got rises to 2 and created stays
    // at 1.
    EXPECT_EQ(p.pool.Get(), a);
    EXPECT_EQ(p.created, 1);
    EXPECT_EQ(p.got, 2);

    // A second one while the first is out is made fresh; returns come back last in, first out.
    Counted* b = p.pool.Get();
    EXPECT_NE(b, a);
    EXPECT_EQ(p.created, 2);
    p.pool.Release(a);
    p.pool.Release(b);
    EXPECT_EQ(p.pool.Get(), b);
    EXPECT_EQ(p.pool.Get(), a);
    EXPECT_EQ(p.pool.CountAll(), 2);
}

TEST_F(ObjectPoolTest, SecondReturnIsRefusedWithAnErrorAndKeepsTheObjectOnce) {
    CountingPool p;
    Counted* a = p.pool.Get();
    ASSERT_TRUE(p.pool.Release(a));
    // The refusal comes before the release action, so released stays at 1.
    EXPECT_FALSE(p.pool.Release(a));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to release an object that has already been released to the pool."));
    EXPECT_EQ(p.released, 1);
    EXPECT_EQ(p.pool.CountInactive(), 1);
    // Kept once: the next two takes give it and then a new one.
    EXPECT_EQ(p.pool.Get(), a);
    EXPECT_NE(p.pool.Get(), a);
    EXPECT_FALSE(p.pool.Release(nullptr));
}

TEST_F(ObjectPoolTest, WithoutTheCheckASecondReturnIsNotLookedFor) {
    CountingPool p(10000, false);
    Counted* a = p.pool.Get();
    EXPECT_TRUE(p.pool.Release(a));
    // With the check off this is accepted silently, and it is up to the caller to return an object
    // only once.
    EXPECT_TRUE(p.pool.Release(a));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Trying to release an object that has already been released to the pool."));
}

TEST_F(ObjectPoolTest, ReturnsBeyondTheMaximumSizeAreDestroyed) {
    CountingPool p(2);
    Counted* a = p.pool.Get();
    Counted* b = p.pool.Get();
    Counted* c = p.pool.Get();
    EXPECT_TRUE(p.pool.Release(a));
    EXPECT_TRUE(p.pool.Release(b));
    EXPECT_EQ(p.destroyed, 0);
    // The result is still true and the release action still runs, which makes three releases. Only
    // then is c destroyed instead of kept, and CountAll drops from 3 to 2.
    EXPECT_TRUE(p.pool.Release(c));  // a third kept one is one too many
    EXPECT_EQ(p.released, 3);
    EXPECT_EQ(p.destroyed, 1);
    EXPECT_EQ(p.alive.size(), 2u);
    EXPECT_EQ(p.pool.CountInactive(), 2);
    EXPECT_EQ(p.pool.CountAll(), 2);
    EXPECT_EQ(p.pool.Get(), b);
    EXPECT_EQ(p.pool.Get(), a);
    EXPECT_EQ(p.created, 3);
}

TEST_F(ObjectPoolTest, ClearDestroysOnlyTheKeptElements) {
    CountingPool p;
    Counted* a = p.pool.Get();
    Counted* b = p.pool.Get();
    p.pool.Release(a);
    // Of the two objects only a is in the pool, so a is destroyed and b remains counted as active.
    p.pool.Clear();
    EXPECT_EQ(p.destroyed, 1);
    EXPECT_EQ(p.pool.CountAll(), 1);
    EXPECT_EQ(p.pool.CountActive(), 1);
    EXPECT_EQ(p.pool.CountInactive(), 0);
    // The one still out can come back and be handed out again.
    EXPECT_TRUE(p.pool.Release(b));
    EXPECT_EQ(p.pool.Get(), b);
}

TEST_F(ObjectPoolTest, AReferenceToAPooledObjectGoesStaleWhenItIsReturnedAndRetaken) {
    ShotPool p;
    GameObject* go = p.pool.Get();
    Shot* shot = go->GetComponent<Shot>();
    ObjectRef<GameObject> objectRef(go);
    ObjectRef<Shot> shotRef(shot);
    ObjectRef<Transform> transformRef(go->GetTransform());
    GameObject* child = GameObject::Create("Glow", go->GetTransform());
    ObjectRef<GameObject> childRef(child);
    ObjectRef<Shot> childShotRef(child->AddComponent<Shot>());
    EXPECT_EQ(objectRef.Get(), go);
    EXPECT_EQ(childRef.Get(), child);
    EXPECT_EQ(shotRef.Get(), shot);

    // The object still exists and is merely switched off, yet every reference taken in this life
    // must now give null. Otherwise its holder could act on an object that later serves someone
    // else.
    p.pool.Release(go);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(shotRef.Get(), nullptr);
    EXPECT_EQ(transformRef.Get(), nullptr);

    // The parts below it too.
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_EQ(childShotRef.Get(), nullptr);

    // The same object in its next life: the old references stay stale, new ones work.
    ASSERT_EQ(p.pool.Get(), go);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(shotRef);
    ObjectRef<Shot> again(shot);
    EXPECT_EQ(again.Get(), shot);
    // Both were made from the same pointer, so equality cannot rest on the address alone: it also
    // tells the two lives apart.
    EXPECT_FALSE(again == shotRef);
    EXPECT_EQ(p.created, 1);
}

TEST_F(ObjectPoolTest, AReferenceCapturedInTheTakeActionLastsTheWholeLife) {
    // Declared before the pool because the take action writes to it by reference.
    ObjectRef<GameObject> captured;
    ObjectPool<GameObject> pool([] { return GameObject::Create("Gem"); },
                                [&](GameObject* go) { captured = ObjectRef<GameObject>(go); }, nullptr,
                                [](GameObject* go) { engine::Destroy(go); });
    GameObject* go = pool.Get();
    // The new life must have begun before the take action runs, or a reference made there would be
    // stale by the time Get returns. The missing release action is simply skipped.
    EXPECT_EQ(captured.Get(), go);
    pool.Release(go);
    EXPECT_FALSE(captured);
}

TEST_F(ObjectPoolTest, AReferenceGoesStaleWhenTheObjectIsDestroyed) {
    GameObject* go = GameObject::Create("Chest");
    Shot* shot = go->AddComponent<Shot>();
    GameObject* other = GameObject::Create("Other");
    Shot* otherShot = other->AddComponent<Shot>();
    ObjectRef<GameObject> ref(go);
    ObjectRef<Shot> shotRef(shot);
    ObjectRef<Shot> otherRef(otherShot);

    // Destroying a component ends only the references to it. The object that carried it stays
    // alive, and so does its reference.
    Destroy(shot);
    Frame();
    EXPECT_EQ(shotRef.Get(), nullptr);  // the component alone went
    EXPECT_EQ(ref.Get(), go);

    Destroy(go);
    EXPECT_EQ(ref.Get(), go);  // still there until the end of the frame
    Frame();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(otherRef.Get(), otherShot);

    // New objects reuse the freed slots and must not revive the old references.
    for (int i = 0; i < 8; ++i) GameObject::Create("Filler")->AddComponent<Shot>();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(shotRef);
}

TEST_F(ObjectPoolTest, EmptyAndResetReferencesAreNull) {
    ObjectRef<GameObject> empty;
    ObjectRef<GameObject> fromNull(nullptr);
    EXPECT_FALSE(empty);
    // Null references compare equal however they came about: default-made, made from a null
    // pointer or reset.
    EXPECT_TRUE(empty == fromNull);
    ObjectRef<GameObject> ref(GameObject::Create("Boss"));
    EXPECT_TRUE(ref);
    ref.Reset();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == empty);
}

TEST_F(ObjectPoolTest, PoolOfComponentsMovesTheirObjectsOn) {
    ObjectPool<Shot> pool([] { return GameObject::Create("Shot")->AddComponent<Shot>(); }, nullptr, nullptr,
                          [](Shot* s) { engine::Destroy(s->GetGameObject()); });
    Shot* s = pool.Get();
    ObjectRef<GameObject> objectRef(s->GetGameObject());
    ObjectRef<Shot> shotRef(s);
    // The pool knows only the component, but its return must also end the references to the object
    // that carries it.
    pool.Release(s);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(shotRef);
    EXPECT_EQ(pool.Get(), s);
}

TEST_F(ObjectPoolTest, ElementsDestroyedWhileKeptAreNeverHandedOut) {
    ShotPool p;
    GameObject* a = p.pool.Get();
    GameObject* b = p.pool.Get();
    p.pool.Release(a);
    p.pool.Release(b);
    // Destroyed behind the pool's back while the pool still keeps it, so the pool has to notice
    // this itself.
    Destroy(a);  // gone with its scene, say
    Frame();
    EXPECT_EQ(p.pool.Get(), b);
    // Only the dead a is left in the pool. It is dropped and a third object is created, so
    // CountAll is 2, for b and c, and no longer includes a.
    GameObject* c = p.pool.Get();
    EXPECT_EQ(p.created, 3);
    EXPECT_EQ(p.pool.CountAll(), 2);
    EXPECT_EQ(p.pool.CountActive(), 2);
    p.pool.Release(c);
    p.pool.Release(b);
    Destroy(b);
    Frame();
    p.pool.Clear();  // destroys c only, never the freed b
    Frame();
    EXPECT_EQ(p.pool.CountAll(), 0);
}
