// The kept world poses against poses worked out afresh by walking the parents, through
// every kind of change: local writes, world writes, turns, re-parenting of any
// ancestor (keeping the world pose or not), content read into a transform.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonReader.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

struct Pose {
    Vector3 position;
    float rotation;
    Vector3 scale;
};

// The world pose from the local ones, walking up to the root.
Pose Walk(const Transform* t) {
    Vector3 p = t->LocalPosition();
    float r = t->LocalRotation();
    Vector3 s = t->LocalScale();
    for (const Transform* a = t->Parent(); a; a = a->Parent()) {
        const float rad = a->LocalRotation() * DEG2RAD;
        const Vector3 as = a->LocalScale();
        const float x = p.x * as.x, y = p.y * as.y;
        p = {std::cos(rad) * x - std::sin(rad) * y + a->LocalPosition().x,
             std::sin(rad) * x + std::cos(rad) * y + a->LocalPosition().y, p.z * as.z + a->LocalPosition().z};
        r += a->LocalRotation();
        s = Vector3::Scale(s, as);
    }
    return {p, r, s};
}

void ExpectMatches(const std::vector<GameObject*>& all, int step) {
    for (GameObject* go : all) {
        const Transform* t = go->GetTransform();
        // The transform's own link to its parent follows every move of the object.
        ASSERT_EQ(t->Parent(), go->Parent() ? go->Parent()->GetTransform() : nullptr) << go->Name() << " at step " << step;
        const Pose want = Walk(t);
        const Vector3 got = t->Position();
        const float tol = 1e-3f * (1 + std::fabs(want.position.x) + std::fabs(want.position.y));
        ASSERT_NEAR(got.x, want.position.x, tol) << go->Name() << " at step " << step;
        ASSERT_NEAR(got.y, want.position.y, tol) << go->Name() << " at step " << step;
        ASSERT_NEAR(got.z, want.position.z, tol) << go->Name() << " at step " << step;
        ASSERT_NEAR(t->Rotation(), want.rotation, 1e-3f) << go->Name() << " at step " << step;
        ASSERT_NEAR(t->LossyScale().x, want.scale.x, 1e-4f) << go->Name() << " at step " << step;
        ASSERT_NEAR(t->LossyScale().y, want.scale.y, 1e-4f) << go->Name() << " at step " << step;
        const Vector3 tp = t->TransformPoint({0, 0, 0});
        ASSERT_NEAR(tp.x, want.position.x, tol) << go->Name() << " at step " << step;
        ASSERT_NEAR(tp.y, want.position.y, tol) << go->Name() << " at step " << step;
    }
}

}  // namespace

class TransformCacheTest : public testing_support::EngineTest {};

TEST_F(TransformCacheTest, EveryChangeOfAnyAncestorReachesTheWorldPose) {
    // Two chains five deep and a few side branches.
    std::vector<GameObject*> all;
    for (int chain = 0; chain < 2; ++chain) {
        Transform* parent = nullptr;
        for (int depth = 0; depth < 5; ++depth) {
            GameObject* go = GameObject::Create("c" + std::to_string(chain) + "d" + std::to_string(depth), parent);
            go->GetTransform()->SetLocalPosition({1.0f + depth, 0.5f * chain, 0.1f * depth});
            go->GetTransform()->SetLocalRotation(10.0f * depth);
            all.push_back(go);
            if (depth == 2) all.push_back(GameObject::Create("side" + std::to_string(chain), go->GetTransform()));
            parent = go->GetTransform();
        }
    }
    std::mt19937 rng(7);
    auto pick = [&] { return all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)]; };
    auto value = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    ExpectMatches(all, -1);
    for (int step = 0; step < 400; ++step) {
        Transform* t = pick()->GetTransform();
        switch (step % 8) {
            case 0: t->SetLocalPosition({value(-3, 3), value(-3, 3), value(-1, 1)}); break;
            case 1: t->SetLocalRotation(value(-180, 180)); break;
            case 2: t->SetLocalScale({value(0.5f, 2), value(0.5f, 2), 1}); break;
            case 3: t->SetPosition({value(-5, 5), value(-5, 5), 0}); break;
            case 4: t->SetRotation(value(-90, 90)); break;
            case 5: t->Rotate(value(-30, 30)); break;
            case 6: {
                Transform* to = step % 3 == 0 ? nullptr : pick()->GetTransform();
                const Vector3 before = t->Position();
                const bool stays = step % 16 < 8;
                t->SetParent(to, stays);
                if (stays) {
                    EXPECT_NEAR(t->Position().x, before.x, 1e-3f);
                    EXPECT_NEAR(t->Position().y, before.y, 1e-3f);
                }
                break;
            }
            case 7: {
                const nlohmann::json j = {{"position", {value(-2, 2), value(-2, 2), 0}}, {"rotation", value(0, 90)}};
                AssetLoadContext ctx("test");
                JsonReader reader(j, ctx, false);
                t->Reflect(reader);
                break;
            }
        }
        // Read some poses between changes, so that kept poses are there to go stale.
        if (step % 2) ExpectMatches(all, step);
    }
    ExpectMatches(all, 400);
}

TEST_F(TransformCacheTest, ATreePlacedUnderAParentTakesItsPose) {
    GameObject* holder = GameObject::Create("holder");
    holder->GetTransform()->SetPosition({10, 0, 0});
    std::unique_ptr<GameObject> tree = GameObject::MakeDetached("tree");
    std::unique_ptr<GameObject> leaf = GameObject::MakeDetached("leaf");
    leaf->GetTransform()->SetLocalPosition({1, 0, 0});
    GameObject* leafRaw = leaf.get();
    EXPECT_NEAR(leafRaw->GetTransform()->Position().x, 1, 1e-5f);  // worked out while loose
    tree->AdoptDetached(std::move(leaf));
    tree->GetTransform()->SetLocalPosition({2, 0, 0});
    EXPECT_NEAR(leafRaw->GetTransform()->TransformPoint({}).x, 3, 1e-5f);
    GameObject::Place(std::move(tree), holder->GetTransform());
    EXPECT_NEAR(leafRaw->GetTransform()->Position().x, 13, 1e-5f);
    EXPECT_NEAR(leafRaw->GetTransform()->TransformPoint({}).x, 13, 1e-5f);
}

// Poses read one object at a time leave some kept poses clean and others stale at
// every depth: marking that skips what it knows is already stale must still reach
// every pose that goes stale.
TEST_F(TransformCacheTest, PosesReadOneAtATimeStayRightAtEveryDepth) {
    std::vector<GameObject*> all;
    Transform* parent = nullptr;
    for (int depth = 0; depth < 6; ++depth) {
        GameObject* go = GameObject::Create("d" + std::to_string(depth), parent);
        go->GetTransform()->SetLocalPosition({1, 0.5f * depth, 0});
        all.push_back(go);
        for (int side = 0; side < 2; ++side)
            all.push_back(GameObject::Create("d" + std::to_string(depth) + "s" + std::to_string(side), go->GetTransform()));
        parent = go->GetTransform();
    }
    std::mt19937 rng(11);
    auto pick = [&] { return all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)]; };
    auto value = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int step = 0; step < 2000; ++step) {
        Transform* t = pick()->GetTransform();
        switch (step % 4) {
            case 0: t->SetLocalPosition({value(-3, 3), value(-3, 3), 0}); break;
            case 1: t->SetPosition({value(-5, 5), value(-5, 5), 0}); break;
            case 2: t->SetLocalRotation(value(-180, 180)); break;
            case 3: t->SetPositionFromBody({value(-5, 5), value(-5, 5), 0}); break;
        }
        const int reads = std::uniform_int_distribution<int>(0, 2)(rng);
        for (int r = 0; r < reads; ++r) {
            GameObject* go = pick();
            const Pose want = Walk(go->GetTransform());
            const Vector3 got = go->GetTransform()->Position();
            const float tol = 1e-3f * (1 + std::fabs(want.position.x) + std::fabs(want.position.y));
            ASSERT_NEAR(got.x, want.position.x, tol) << go->Name() << " at step " << step;
            ASSERT_NEAR(got.y, want.position.y, tol) << go->Name() << " at step " << step;
        }
    }
    ExpectMatches(all, 2000);
}

// Pose edits count flat changes at and below an object; depth alone and the
// physics writing a body's motion back do not count.
TEST_F(TransformCacheTest, PoseEditsCountFlatChangesFromBelow) {
    GameObject* top = GameObject::Create("top");
    GameObject* mid = GameObject::Create("mid", top->GetTransform());
    GameObject* leaf = GameObject::Create("leaf", mid->GetTransform());
    Transform* t = leaf->GetTransform();
    struct Case {
        const char* what;
        void (*edit)(Transform*);
        bool counted;
    };
    const Case cases[] = {
        {"local position", [](Transform* x) { x->SetLocalPosition(x->LocalPosition() + Vector3(1, 0, 0)); }, true},
        {"world position", [](Transform* x) { x->SetPosition(x->Position() + Vector3(0, 1, 0)); }, true},
        {"local rotation", [](Transform* x) { x->SetLocalRotation(x->LocalRotation() + 5); }, true},
        {"world rotation", [](Transform* x) { x->SetRotation(x->Rotation() + 5); }, true},
        {"a turn", [](Transform* x) { x->Rotate(5); }, true},
        {"scale", [](Transform* x) { x->SetLocalScale({2, 1, 1}); }, true},
        {"the same scale again", [](Transform* x) { x->SetLocalScale({2, 1, 1}); }, false},
        {"a turn of 0", [](Transform* x) { x->Rotate(0); }, false},
        {"depth only", [](Transform* x) { x->SetPosition(x->Position() + Vector3(0, 0, 3)); }, false},
        {"depth scale only", [](Transform* x) { x->SetLocalScale({2, 1, 4}); }, false},
        {"moved by its body", [](Transform* x) { x->SetPositionFromBody(x->Position() + Vector3(1, 1, 0)); }, false},
        {"turned by its body", [](Transform* x) { x->SetRotationFromBody(x->Rotation() + 9); }, false},
    };
    for (const Case& c : cases) {
        const uint32_t before[3] = {top->GetTransform()->PoseEdits(), mid->GetTransform()->PoseEdits(), t->PoseEdits()};
        c.edit(t);
        const uint32_t step = c.counted ? 1 : 0;
        EXPECT_EQ(t->PoseEdits(), before[2] + step) << c.what;
        EXPECT_EQ(mid->GetTransform()->PoseEdits(), before[1] + step) << c.what;
        EXPECT_EQ(top->GetTransform()->PoseEdits(), before[0] + step) << c.what;
    }
    // A change above does not count below it.
    const uint32_t leafBefore = t->PoseEdits();
    top->GetTransform()->SetLocalPosition({5, 5, 0});
    EXPECT_EQ(t->PoseEdits(), leafBefore);
    // Moving under another parent counts for the new ancestors.
    GameObject* other = GameObject::Create("other");
    const uint32_t otherBefore = other->GetTransform()->PoseEdits();
    t->SetParent(other->GetTransform());
    EXPECT_GT(other->GetTransform()->PoseEdits(), otherBefore);
}

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two twin chains, root → mid → leaf → tip, each turned, scaled and moved, the leaf
// with a side child.
struct Twin {
    std::vector<Transform*> all;  // root, mid, leaf, tip, side
};

Twin MakeTwin(const char* name) {
    Twin w;
    Transform* parent = nullptr;
    const char* levels[] = {"root", "mid", "leaf", "tip"};
    for (int i = 0; i < 4; ++i) {
        Transform* t = GameObject::Create(std::string(name) + levels[i], parent)->GetTransform();
        t->SetLocalPosition({0.75f * static_cast<float>(i + 1), -0.3f * static_cast<float>(i), 0.2f * static_cast<float>(i)});
        t->SetLocalRotation(17.0f + 23.0f * static_cast<float>(i));
        t->SetLocalScale({1.5f - 0.25f * static_cast<float>(i), 0.7f + 0.2f * static_cast<float>(i), 1.0f + static_cast<float>(i)});
        w.all.push_back(t);
        parent = t;
    }
    Transform* side = GameObject::Create(std::string(name) + "side", w.all[2])->GetTransform();
    side->SetLocalPosition({-1, 2, 0.5f});
    w.all.push_back(side);
    return w;
}

void ExpectSameBits(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y) && SameBits(got.z, want.z))
        << what << ": (" << got.x << ", " << got.y << ", " << got.z << ") against (" << want.x << ", " << want.y
        << ", " << want.z << ")";
}

}  // namespace

// A position written on a kept pose is put into it in place. Against a twin written
// alike and then made to work every pose out afresh, each object's world position and
// its points must be the same bit for bit, and each must still agree with a walk up
// its parents, whether the objects below were read before the write or not.
TEST_F(TransformCacheTest, APositionWrittenOnAKeptPoseIsThePoseWorkedOutAfresh) {
    struct Case {
        const char* what;
        void (*write)(Transform*);
    };
    const Case cases[] = {
        {"depth only, in world terms", [](Transform* t) { t->SetPosition(t->Position() + Vector3(0, 0, 0.37f)); }},
        {"x and y in world terms", [](Transform* t) { t->SetPosition(t->Position() + Vector3(0.31f, -1.7f, 0)); }},
        {"all three locally", [](Transform* t) { t->SetLocalPosition(t->LocalPosition() + Vector3(-0.9f, 0.45f, 2)); }},
        {"depth only, locally", [](Transform* t) { t->SetLocalPosition(t->LocalPosition() + Vector3(0, 0, -1.25f)); }},
        {"moved by its body", [](Transform* t) { t->SetPositionFromBody(t->Position() + Vector3(1.1f, 0.6f, 0)); }},
        {"the same position again", [](Transform* t) { t->SetPosition(t->Position()); }},
    };
    for (int level = 0; level < 5; ++level) {
        for (bool readBelow : {true, false}) {
            for (const Case& c : cases) {
                const std::string what = std::string(c.what) + " at level " + std::to_string(level) +
                                         (readBelow ? ", all read before" : ", only it read before");
                Twin kept = MakeTwin("k"), fresh = MakeTwin("f");
                if (readBelow)
                    for (Transform* t : kept.all) t->Position();
                else
                    kept.all[static_cast<size_t>(level)]->Position();
                c.write(kept.all[static_cast<size_t>(level)]);
                c.write(fresh.all[static_cast<size_t>(level)]);
                // A write of the same turn marks everything below the root for a new pose.
                fresh.all[0]->SetLocalRotation(fresh.all[0]->LocalRotation());
                for (size_t i = 0; i < kept.all.size(); ++i) {
                    const std::string at = what + ", object " + std::to_string(i);
                    ExpectSameBits(kept.all[i]->Position(), fresh.all[i]->Position(), at);
                    ExpectSameBits(kept.all[i]->TransformPoint({0.5f, -2, 1}), fresh.all[i]->TransformPoint({0.5f, -2, 1}), at);
                    ExpectSameBits(kept.all[i]->LocalPosition(), fresh.all[i]->LocalPosition(), at);
                    const Pose want = Walk(kept.all[i]);
                    const Vector3 got = kept.all[i]->Position();
                    EXPECT_NEAR(got.x, want.position.x, 1e-3f) << at;
                    EXPECT_NEAR(got.y, want.position.y, 1e-3f) << at;
                    EXPECT_NEAR(got.z, want.position.z, 1e-3f) << at;
                }
                Destroy(kept.all[0]->GetGameObject());
                Destroy(fresh.all[0]->GetGameObject());
                Frames(1);
            }
        }
    }
}

// A zero turning into a negative zero is still a change: its sign reaches the world
// pose (1 / x tells them apart), for a root and below a parent.
TEST_F(TransformCacheTest, AZeroChangingSignIsStillWritten) {
    Transform* root = GameObject::Create("root")->GetTransform();
    Transform* child = GameObject::Create("child", root)->GetTransform();
    for (Transform* t : {root, child}) {
        t->SetLocalPosition({0, 0, 0});
        ASSERT_FALSE(std::signbit(t->Position().x));
        t->SetLocalPosition({-0.0f, 0, -0.0f});
        EXPECT_TRUE(std::signbit(t->LocalPosition().x)) << t->GetGameObject()->Name();
        EXPECT_TRUE(std::signbit(t->LocalPosition().z)) << t->GetGameObject()->Name();
        if (t == root) {
            EXPECT_TRUE(std::signbit(t->Position().x));
            EXPECT_TRUE(std::signbit(t->Position().z));
        }
    }
}
