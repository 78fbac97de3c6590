// The frame order and the component lifecycle rules of the engine.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
std::vector<std::string> trace;

struct Recorder : Component {
    std::string tag = "r";
    void OnCreate() override { trace.push_back(tag + ":create"); }
    void OnEnable() override { trace.push_back(tag + ":enable"); }
    void OnDisable() override { trace.push_back(tag + ":disable"); }
    void OnStart() override { trace.push_back(tag + ":start"); }
    void OnUpdate() override { trace.push_back(tag + ":update"); }
    void OnPhysicsStep() override { trace.push_back(tag + ":physics"); }
    void OnLateUpdate() override { trace.push_back(tag + ":late"); }
    void OnDestroy() override { trace.push_back(tag + ":destroy"); }
};

struct Looper : Component {
    void OnStart() override { StartRoutine(Loop()); }
    Routine Loop() {
        for (;;) {
            trace.push_back("routine");
            co_await NextFrame();
        }
    }
    void OnUpdate() override { trace.push_back("update"); }
    void OnPhysicsStep() override { trace.push_back("physics"); }
    void OnLateUpdate() override { trace.push_back("late"); }
};

int CountOf(const std::string& s) {
    int n = 0;
    for (const auto& t : trace) n += t == s;
    return n;
}
}  // namespace

class FrameLoopTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        trace.clear();
    }
};

TEST_F(FrameLoopTest, HooksRunInFrameOrder) {
    GameObject::Create("looper")->AddComponent<Looper>();
    Frame(0.02);  // started this frame: the first step of its routine runs in OnStart
    trace.clear();
    Frame(0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"physics", "update", "routine", "late"}));
}

TEST_F(FrameLoopTest, FixedStepsPerFrameFollowTheScaledAccumulator) {
    struct Case {
        float timeScale;
        std::vector<double> frames;
        std::vector<int> stepsPerFrame;
    };
    const Case cases[] = {
        {1.0f, {0.05, 0.05, 0.05}, {2, 3, 2}},  // 0.05 -> 2 (0.01 left), 0.06 -> 3, 0.05 -> 2
        {1.0f, {0.01, 0.01, 0.01}, {0, 1, 0}},
        {0.5f, {0.04, 0.04}, {1, 1}},
        {0.0f, {0.1, 0.1}, {0, 0}},
        {1.0f, {1.0}, {16}},  // a slow frame is cut to 1/3 s before scaling
    };
    for (const Case& c : cases) {
        testing_support::EngineTest::SetUp();
        trace.clear();
        GameObject::Create("looper")->AddComponent<Looper>();
        Frame(0.0);  // start it
        Time::SetTimeScale(c.timeScale);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            trace.clear();
            Frame(c.frames[i]);
            EXPECT_EQ(CountOf("physics"), c.stepsPerFrame[i]) << "scale " << c.timeScale << " frame " << i;
            EXPECT_EQ(CountOf("update"), 1);
        }
    }
}

TEST_F(FrameLoopTest, LifecycleHooksInOrder) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(trace, (std::vector<std::string>{"r:create", "r:enable"}));
    trace.clear();
    Frame(0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"r:start", "r:physics", "r:update", "r:late"}));
    trace.clear();
    r->SetEnabled(false);
    r->SetEnabled(true);
    Frame(0.0);  // the start hook does not run again
    EXPECT_EQ(trace, (std::vector<std::string>{"r:disable", "r:enable", "r:update", "r:late"}));
}

TEST_F(FrameLoopTest, ComponentActivatedDuringFrameRunsFromTheNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void OnUpdate() override {
            trace.push_back("spawner:update");
            if (done) return;
            done = true;
            auto* r = GameObject::Create("late")->AddComponent<Recorder>();
            r->tag = "b";
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    Frame(0.0);
    // The new object's creation hook ran at once; none of its frame hooks did.
    EXPECT_EQ(trace, (std::vector<std::string>{"spawner:update", "r:create", "r:enable"}));
    trace.clear();
    Frame(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:start", "spawner:update", "b:update", "b:late"}));
}

TEST_F(FrameLoopTest, ComponentDisabledByAnEarlierStartHookDoesNotStart) {
    struct Disabler : Component {
        std::vector<Component*> targets;
        void OnStart() override {
            for (Component* c : targets) c->SetEnabled(false);
        }
    };
    auto* d = GameObject::Create("d")->AddComponent<Disabler>();
    // Several waiting behind it in the same batch, so their slots lie past the end of
    // the list that collects the next batch.
    std::vector<Recorder*> rs;
    for (int i = 0; i < 4; ++i) {
        rs.push_back(GameObject::Create("r")->AddComponent<Recorder>());
        rs.back()->tag = "r" + std::to_string(i);
    }
    d->targets.assign(rs.begin() + 1, rs.end());
    trace.clear();
    Frame(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"r1:disable", "r2:disable", "r3:disable", "r0:start", "r0:update",
                                               "r0:late"}));
    trace.clear();
    rs[2]->SetEnabled(true);
    Frame(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"r2:enable", "r2:start", "r0:update", "r2:update", "r0:late",
                                               "r2:late"}));
}

TEST_F(FrameLoopTest, InactiveObjectGetsCreationHookWhenFirstActivated) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent->GetTransform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"r:create", "r:enable"}));
    trace.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"r:disable", "r:enable"}));
}

TEST_F(FrameLoopTest, DestroyIsDeferredToTheEndOfTheFrame) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        void OnUpdate() override {
            if (!victim) return;
            Destroy(victim);
            trace.push_back(victim->IsDestroyRequested() ? "requested" : "not requested");
            victim = nullptr;
        }
    };
    auto* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>();
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    Frame(0.0);
    trace.clear();
    killer->victim = victim;
    Frame(0.02);
    // The victim's hooks before the request ran; none after it, then disable and destroy.
    EXPECT_EQ(trace, (std::vector<std::string>{"r:physics", "r:update", "requested", "r:disable", "r:destroy"}));
    EXPECT_EQ(SceneManager::ActiveScene().FindRoot("victim"), nullptr);
}

TEST_F(FrameLoopTest, DestroyingAParentDestroysItsChildren) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->GetTransform());
    child->AddComponent<Recorder>()->tag = "child";
    Destroy(child);  // queued first, then taken along by its parent
    Destroy(parent);
    Frame(0.0);
    EXPECT_EQ(CountOf("child:destroy"), 1);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
}

TEST_F(FrameLoopTest, BaseHooksAreNotCalledAgain) {
    struct Plain : Component {};
    GameObject::Create("p")->AddComponent<Plain>();
    Frame(0.02);
    EXPECT_EQ(Runtime::UpdateCount(), 0u);
}

TEST_F(FrameLoopTest, SubclassUpdateReplacesBase) {
    struct Base : Component {
        void OnUpdate() override { trace.push_back("base"); }
    };
    struct Derived : Base {
        void OnUpdate() override { trace.push_back("derived"); }
    };
    GameObject::Create("d")->AddComponent<Derived>();
    Frame(0.0);
    Frame(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"derived", "derived"}));
}

TEST_F(FrameLoopTest, ExceptionInHookIsLoggedAndTheLoopGoesOn) {
    struct Thrower : Component {
        void OnUpdate() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    Frame(0.0);
    trace.clear();
    Frame(0.0);
    EXPECT_EQ(CountOf("r:update"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnUpdate of 't' threw: boom"));
}

// Every hook list walks on past a hook that throws, whatever it throws and wherever
// it stands in the list: the hooks before and after it run, each throw is logged with
// its hook and object, and the thrower keeps its place for the next frame.
TEST_F(FrameLoopTest, AThrowingHookInAnyListLeavesTheRestOfTheListRunning) {
    struct Thrower : Component {
        int hook = 0;  // 0 update, 1 physics step, 2 late update
        bool plain = false;  // throws no std::exception
        void Throw(int h) {
            if (h != hook) return;
            trace.push_back(GetGameObject()->Name() + ":threw");
            if (plain) throw 7;
            throw std::runtime_error("boom");
        }
        void OnUpdate() override { Throw(0); }
        void OnPhysicsStep() override { Throw(1); }
        void OnLateUpdate() override { Throw(2); }
    };
    struct Case {
        int hook;
        const char* name;
        const char* suffix;
        bool plain;
    };
    const Case cases[] = {
        {0, "OnUpdate", "r:update", false},
        {1, "OnPhysicsStep", "r:physics", false},
        {2, "OnLateUpdate", "r:late", true},
        {0, "OnUpdate", "r:update", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::Reset();
        GameObject::Create("before")->AddComponent<Recorder>();
        for (const char* name : {"t1", "t2"}) {
            auto* t = GameObject::Create(name)->AddComponent<Thrower>();
            t->hook = c.hook;
            t->plain = c.plain;
        }
        GameObject::Create("after")->AddComponent<Recorder>();
        Frame(0.02);
        trace.clear();
        log.Clear();
        Frame(0.02);
        Frame(0.02);
        EXPECT_EQ(CountOf(c.suffix), 4) << "both recorders, both frames";
        EXPECT_EQ(CountOf("t1:threw"), 2);
        EXPECT_EQ(CountOf("t2:threw"), 2);
        const std::string tail = c.plain ? "' threw" : "' threw: boom";
        for (const char* name : {"t1", "t2"})
            EXPECT_EQ(log.Count(std::string(c.name) + " of '" + name + tail), 2) << name;
    }
}

namespace {
// Pauses or resumes its own per-frame and late hooks, or another's from its update.
struct Pausable : Component {
    std::string tag;
    Pausable* target = nullptr;  // resumed from this one's update when set
    void Pause(bool paused) {
        SetHookPaused(HOOK_UPDATE, paused);
        SetHookPaused(HOOK_LATE, paused);
    }
    void OnUpdate() override {
        trace.push_back(tag + ":update");
        if (target) target->Pause(false);
    }
    void OnLateUpdate() override { trace.push_back(tag + ":late"); }
};
}  // namespace

TEST_F(FrameLoopTest, PausedHookIsPassedOverAndResumesInItsPlace) {
    auto make = [](const char* tag) {
        auto* p = GameObject::Create(tag)->AddComponent<Pausable>();
        p->tag = tag;
        return p;
    };
    // Paused before its first frame, while still waiting for its start.
    Pausable* a = make("a");
    Pausable* b = make("b");
    Pausable* c = make("c");
    b->Pause(true);
    Frame(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update", "c:update", "a:late", "c:late"}));
    // Resumed, it runs where it stood, not after the others; paused again, it is
    // passed over again.
    b->Pause(false);
    trace.clear();
    Frame(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update", "b:update", "c:update", "a:late", "b:late", "c:late"}));
    b->Pause(true);
    trace.clear();
    Frame(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update", "c:update", "a:late", "c:late"}));
    // Resumed by one before it in the same loop, it runs in that frame's loop; by one
    // after it, from the next frame.
    a->target = b;
    trace.clear();
    Frame(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update", "b:update", "c:update", "a:late", "b:late", "c:late"}));
    a->target = nullptr;
    c->target = b;
    b->Pause(true);
    trace.clear();
    Frame(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update", "c:update", "a:late", "b:late", "c:late"}));
    // A pause lasts through a switch off and on; the component then queues anew.
    c->target = nullptr;
    b->Pause(true);
    b->GetGameObject()->SetActive(false);
    b->GetGameObject()->SetActive(true);
    Frame(0.0);
    trace.clear();
    Frame(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update", "c:update", "a:late", "c:late"}));
    b->Pause(false);
    trace.clear();
    Frame(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:update", "c:update", "b:update", "a:late", "c:late", "b:late"}));
}
