// Routines: synchronous start, nesting, waits on the two clocks, stopping and owners.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/Time.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
std::vector<std::string> trace;

struct Host : Component {};

// Counts live instances, so that tests see a cancelled frame release what it holds.
struct Guard {
    static inline int live = 0;
    Guard() { ++live; }
    ~Guard() { --live; }
    Guard(const Guard&) = delete;
};

Routine Steps(std::string name, int n) {
    for (int i = 0; i < n; ++i) {
        trace.push_back(name + std::to_string(i));
        co_await NextFrame();
    }
    trace.push_back(name + ":end");
}

Routine Waits(std::string name, float seconds) {
    trace.push_back(name + ":begin");
    co_await WaitForSeconds(seconds);
    trace.push_back(name + ":end");
}

Routine RealWaits(std::string name, float seconds) {
    trace.push_back(name + ":begin");
    co_await WaitForSecondsRealtime(seconds);
    trace.push_back(name + ":end");
}

Routine Parent() {
    trace.push_back("parent:before");
    co_await Steps("child", 2);
    trace.push_back("parent:after");
}

Routine InstantChild() {
    trace.push_back("instant");
    co_return;
}

Routine ParentOfInstant() {
    co_await InstantChild();
    trace.push_back("parent:continued");
}

Routine Guarded() {
    Guard g;
    for (;;) co_await NextFrame();
}

Routine Awaits(RoutineHandle other) {
    trace.push_back("waiter:begin");
    co_await other;
    trace.push_back("waiter:end");
}

// A routine whose frame holds `Bytes` of its own and tells where they lie, so that a
// test sees which frame it was given.
template <size_t Bytes>
Routine Sized(const void** where, int frames) {
    std::array<unsigned char, Bytes> room{};
    *where = room.data();
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        room[static_cast<size_t>(i) % Bytes] = 1;  // the room lives across suspensions
    }
}

int FramesUntil(const std::string& marker, int maxFrames, double dt) {
    for (int i = 1; i <= maxFrames; ++i) {
        testing_support::EngineTest::Frames(1, dt);
        for (const auto& t : trace)
            if (t == marker) return i;
    }
    return -1;
}
}  // namespace

class RoutineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        trace.clear();
        Guard::live = 0;
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, StartRunsToTheFirstSuspensionAndNestedChildStartsAtOnce) {
    host->StartRoutine(Parent());
    EXPECT_EQ(trace, (std::vector<std::string>{"parent:before", "child0"}));
    Frame();
    EXPECT_EQ(trace.back(), "child1");
    Frame();
    // The child ends and the parent goes on in the same frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent:before", "child0", "child1", "child:end", "parent:after"}));
}

TEST_F(RoutineTest, ChildThatEndsAtOnceDoesNotCostTheParentAFrame) {
    host->StartRoutine(ParentOfInstant());
    EXPECT_EQ(trace, (std::vector<std::string>{"instant", "parent:continued"}));
}

TEST_F(RoutineTest, OneFrameWaitsResumeAtTimeScaleZero) {
    Time::SetTimeScale(0);
    host->StartRoutine(Steps("s", 3));
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"s0", "s1", "s2", "s:end"}));
}

TEST_F(RoutineTest, ScaledWaitsResumeOnTheFirstFrameThatReachesThem) {
    struct Case {
        float seconds;
        double frame;
        int expectedFrames;
    };
    const Case cases[] = {
        {0.5f, 0.125, 4},   // exactly reached on frame 4
        {0.5f, 0.2, 3},     // 0.6 >= 0.5: the surplus is lost
        {0.0f, 0.125, 1},   // a wait of 0 still yields one frame
        {0.15f, 0.02, 8},   // decimal frame lengths: 8 x 0.02 = 0.16
        {0.5f, 0.02, 25},
    };
    for (const Case& c : cases) {
        testing_support::EngineTest::SetUp();
        trace.clear();
        host = GameObject::Create("host")->AddComponent<Host>();
        host->StartRoutine(Waits("w", c.seconds));
        EXPECT_EQ(FramesUntil("w:end", 100, c.frame), c.expectedFrames) << c.seconds << " at " << c.frame;
    }
}

TEST_F(RoutineTest, ScaledWaitStallsAtTimeScaleZeroAndResumesWhenTimeRuns) {
    host->StartRoutine(Waits("w", 0.25f));
    Frame(0.125);
    Time::SetTimeScale(0);
    Frames(20, 0.125);
    EXPECT_EQ(trace, (std::vector<std::string>{"w:begin"}));
    Time::SetTimeScale(1);
    Frame(0.125);
    EXPECT_EQ(trace.back(), "w:end");
}

TEST_F(RoutineTest, ZeroWaitDoesNotResumeAtTimeScaleZero) {
    Time::SetTimeScale(0);
    host->StartRoutine(Waits("w", 0.0f));
    Frames(5);
    EXPECT_EQ(trace.back(), "w:begin");
}

TEST_F(RoutineTest, UnscaledWaitsRunOnRealTime) {
    Time::SetTimeScale(0);
    host->StartRoutine(RealWaits("u", 0.5f));
    EXPECT_EQ(FramesUntil("u:end", 100, 0.125), 4);
}

TEST_F(RoutineTest, StopByHandleAndByStaleHandle) {
    RoutineHandle h = host->StartRoutine(Steps("s", 10));
    EXPECT_TRUE(h.IsRunning());
    Frame();
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"s0", "s1"}));
    // A stale handle whose slot now holds another routine stops nothing.
    RoutineHandle other = host->StartRoutine(Steps("t", 10));
    host->StopRoutine(h);
    EXPECT_TRUE(other.IsRunning());
    // A finished routine's handle is a no-op too.
    RoutineHandle done = host->StartRoutine(InstantChild());
    EXPECT_FALSE(done.IsRunning());
    host->StopRoutine(done);
    EXPECT_TRUE(other.IsRunning());
}

TEST_F(RoutineTest, StopOnTheHandleNeedsNoOwner) {
    RoutineHandle h = host->StartRoutine(Steps("s", 10));
    Frame();
    h.Stop();
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"s0", "s1"}));
    // Stale once its owner is gone: the routine that takes the slot runs on.
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    RoutineHandle g = host->StartRoutine(Guarded());
    Destroy(host->GetGameObject());
    Frame();
    RoutineHandle next = other->StartRoutine(Steps("t", 10));
    g.Stop();
    h.Stop();
    EXPECT_TRUE(next.IsRunning());
}

TEST_F(RoutineTest, StoppingAParentStopsItsChild) {
    RoutineHandle h = host->StartRoutine(Parent());
    host->StopRoutine(h);
    Frames(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent:before", "child0"}));
}

TEST_F(RoutineTest, CancellingReleasesWhatTheFrameHolds) {
    RoutineHandle h = host->StartRoutine(Guarded());
    EXPECT_EQ(Guard::live, 1);
    host->StopRoutine(h);
    EXPECT_EQ(Guard::live, 0);
    host->StartRoutine(Guarded());
    host->GetGameObject()->SetActive(false);
    EXPECT_EQ(Guard::live, 0);
}

TEST_F(RoutineTest, DeactivationEndsEveryRoutineOfTheObjectAndItsChildren) {
    auto* childHost = GameObject::Create("child", host->GetTransform())->AddComponent<Host>();
    host->StartRoutine(Steps("a", 10));
    childHost->StartRoutine(Steps("b", 10));
    host->GetGameObject()->SetActive(false);
    host->GetGameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0"}));
    // A routine cannot start on an inactive object.
    host->GetGameObject()->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Steps("c", 1)).IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine couldn't be started because the game object 'host' is inactive!"));
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextSuspension) {
    struct SelfStopper : Component {
        Routine Run() {
            Guard g;
            trace.push_back("before");
            GetGameObject()->SetActive(false);
            trace.push_back("after");  // runs on: the frame is destroyed once it suspends
            co_await NextFrame();
            trace.push_back("never");
        }
    };
    auto* s = GameObject::Create("self")->AddComponent<SelfStopper>();
    s->StartRoutine(s->Run());
    EXPECT_EQ(Guard::live, 0);
    s->GetGameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"}));
}

TEST_F(RoutineTest, RoutineThatStopsItselfByHandle) {
    struct SelfHandle : Component {
        RoutineHandle mine;
        Routine Run() {
            co_await NextFrame();
            StopRoutine(mine);
            trace.push_back("after stop");
            co_await NextFrame();
            trace.push_back("never");
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<SelfHandle>();
    s->mine = s->StartRoutine(s->Run());
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"after stop"}));
    EXPECT_FALSE(s->mine.IsRunning());
}

TEST_F(RoutineTest, AwaitingARoutineOfAnotherOwner) {
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    RoutineHandle target = other->StartRoutine(Steps("t", 2));
    host->StartRoutine(Awaits(target));
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"t0", "waiter:begin", "t1", "t:end", "waiter:end"}));
    // Awaiting a finished routine goes on at once.
    trace.clear();
    host->StartRoutine(Awaits(target));
    EXPECT_EQ(trace, (std::vector<std::string>{"waiter:begin", "waiter:end"}));
}

TEST_F(RoutineTest, WaiterGoesOnWhenTheAwaitedRoutineIsStopped) {
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    RoutineHandle target = other->StartRoutine(Steps("t", 100));
    host->StartRoutine(Awaits(target));
    other->GetGameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(trace.back(), "waiter:end");
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyStarted) {
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    other->StartRoutine(Steps("a", 2));
    host->StartRoutine(Steps("b", 2));
    other->StartRoutine(Steps("c", 2));
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b1", "c1"}));
}

TEST_F(RoutineTest, DestroyEndsRoutinesAtTheRequest) {
    host->StartRoutine(Guarded());
    Destroy(host->GetGameObject());
    EXPECT_EQ(Guard::live, 0);
    Frame();
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
    struct Thrower : Component {
        Routine Run() {
            co_await NextFrame();
            throw std::runtime_error("bad content");
        }
    };
    auto* t = GameObject::Create("thrower")->AddComponent<Thrower>();
    RoutineHandle h = t->StartRoutine(t->Run());
    Frame();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine on 'thrower' ended by an exception: bad content"));
}

// Routines started in steady play take the frames that ended routines gave back, of
// every size a game uses, however the earlier ones ended (stopped, finished, or with
// their object switched off), and as many at once as ever ran together.
TEST_F(RoutineTest, FramesOfEverySizeAreGivenBackAndTakenAgain) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "frames come from the heap under the address sanitizer, to catch uses of ended ones";
#else
    enum class End { Stopped, Finished, SwitchedOff };
    auto check = [&]<size_t Bytes>() {
        for (End end : {End::Stopped, End::Finished, End::SwitchedOff}) {
            SCOPED_TRACE(testing::Message() << Bytes << " bytes, end " << static_cast<int>(end));
            Host* owner = GameObject::Create("sized")->AddComponent<Host>();
            std::array<const void*, 3> first{}, again{};
            std::array<RoutineHandle, 3> running;
            for (size_t i = 0; i < first.size(); ++i) running[i] = owner->StartRoutine(Sized<Bytes>(&first[i], 2));
            switch (end) {
                case End::Stopped:
                    for (const RoutineHandle& h : running) h.Stop();
                    break;
                case End::Finished: Frames(3); break;
                case End::SwitchedOff: owner->GetGameObject()->SetActive(false); break;
            }
            for (const RoutineHandle& h : running) EXPECT_FALSE(h.IsRunning());
            // Blocks of about a frame's size from the heap in between: had the frames
            // gone back to the heap, these would take their places.
            std::vector<std::unique_ptr<unsigned char[]>> heap;
            for (size_t size = Bytes; size < Bytes + 512; size += 8)
                for (int k = 0; k < 3; ++k) heap.push_back(std::make_unique<unsigned char[]>(size));
            for (size_t i = 0; i < again.size(); ++i) host->StartRoutine(Sized<Bytes>(&again[i], 1));
            std::sort(first.begin(), first.end());
            std::sort(again.begin(), again.end());
            EXPECT_EQ(again, first) << "the new routines run in the frames the ended ones left";
            Frames(2);
        }
    };
    check.template operator()<16>();
    check.template operator()<200>();
    check.template operator()<1000>();
    check.template operator()<3500>();
#endif
}

namespace {
// A routine of each of a few frame sizes, so that a burst takes frames of several
// classes at once.
Routine BurstMember(int kind, int frames) {
    const void* where = nullptr;
    switch (kind) {
        case 0: co_await Sized<16>(&where, frames); break;
        case 1: co_await Sized<100>(&where, frames); break;
        default: co_await Sized<600>(&where, frames); break;
    }
}

// Starts `count` routines over a few owners, each lasting a few frames, each with an
// inner one of the first `kinds` sizes above.
std::vector<Host*> StartBurst(int count, int kinds = 3) {
    std::vector<Host*> owners;
    for (int i = 0; i < 4; ++i) owners.push_back(GameObject::Create("burst")->AddComponent<Host>());
    for (int i = 0; i < count; ++i)
        owners[static_cast<size_t>(i) % owners.size()]->StartRoutine(BurstMember(i % kinds, 2 + i % 3));
    return owners;
}
}  // namespace

// The room the scheduler made for a burst (its table, its start order and its frames)
// is what the next burst of that size runs in, however the first one ended: finished,
// or with its owners switched off as a pool does when they go back.
TEST_F(RoutineTest, ABurstRunsInTheRoomTheLastOneOfItsSizeLeft) {
    for (const bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff ? "owners switched off" : "routines finished");
        const size_t before = Scheduler::LiveCount();
        std::vector<Host*> owners = StartBurst(700);
        EXPECT_EQ(Scheduler::LiveCount(), before + 700 * 2) << "each with its inner routine";
        if (switchedOff) {
            for (Host* o : owners) o->GetGameObject()->SetActive(false);
            EXPECT_EQ(Scheduler::LiveCount(), before) << "every routine of an object ends when it goes back";
        } else {
            Frames(6);
            EXPECT_EQ(Scheduler::LiveCount(), before);
        }
        const RoutineRoom room = Scheduler::Room();
        for (int again = 0; again < 3; ++again) {
            StartBurst(700);
            Frames(6);
            EXPECT_EQ(Scheduler::LiveCount(), before);
            EXPECT_EQ(Scheduler::Room(), room) << "burst " << again << " of the same size grew the room";
        }
    }
}

// A reserve makes the room for that many routines at once before they come: a first
// burst of that size, of frames of a few locals each, then needs no more.
TEST_F(RoutineTest, AReserveHoldsAFirstBurstOfItsSize) {
    const size_t count = Scheduler::Room().entries + 1000;  // beyond anything made so far
    ReserveRoutines(count);
    const RoutineRoom room = Scheduler::Room();
    EXPECT_GE(room.entries, count);
    EXPECT_GE(room.order, count);
    std::vector<Host*> owners = StartBurst(static_cast<int>(count / 2), 2);
    EXPECT_EQ(Scheduler::LiveCount(), count / 2 * 2);
    Frames(6);
    EXPECT_EQ(Scheduler::Room(), room);
    EXPECT_EQ(Scheduler::LiveCount(), 0u);
}

namespace {
Routine EndsAtOnce() { co_return; }

// Each frame: notes itself, then starts and ends `children` routines at once, so that
// slots of the start order fill and empty while the frame's walk over it is under way.
Routine Churner(std::string name, int frames, int children) {
    for (int f = 0; f < frames; ++f) {
        trace.push_back(name);
        for (int c = 0; c < children; ++c) co_await EndsAtOnce();
        co_await NextFrame();
    }
}
}  // namespace

// However many routines start and end while the frame resumes the waiting ones (the
// start order is compacted under the walk then, rather than grown), every waiting
// routine still resumes once a frame, in the order they started, and one started in
// that walk waits for the next frame.
TEST_F(RoutineTest, RoutinesStartingAndEndingMidFrameKeepTheOrder) {
    struct Starter : Component {
        Routine Run(Host* target) {
            co_await NextFrame();
            trace.push_back("starter");
            target->StartRoutine(Steps("late", 1));  // runs to its first wait now
        }
    };
    const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
    for (size_t i = 0; i < names.size(); ++i) {
        host->StartRoutine(Churner(names[i], 4, 40 + 30 * static_cast<int>(i)));
        // Stopped ones leave holes in the order before the walk begins.
        for (int k = 0; k < 20; ++k) host->StartRoutine(Steps("gone", 5)).Stop();
    }
    auto* starter = GameObject::Create("starter")->AddComponent<Starter>();
    starter->StartRoutine(starter->Run(host));
    trace.clear();
    const size_t orderRoom = Scheduler::Room().order;
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "d", "e", "starter", "late0"}));
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "d", "e", "late:end"}));
    trace.clear();
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_LE(Scheduler::Room().order, std::max<size_t>(orderRoom, 256))
        << "thousands of routines started a frame, a handful at once: the order stays small";
}

// Waiters of one routine: two go on in the order they started; a lone waiter that was
// stopped is not woken in its place's next routine, which waits on another.
TEST_F(RoutineTest, WaitersGoOnOnceTheirRoutineEndsAndOnlyThey) {
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    RoutineHandle target = other->StartRoutine(Steps("t", 2));
    host->StartRoutine(Awaits(target));
    other->StartRoutine(Awaits(target));
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"t0", "waiter:begin", "waiter:begin", "t1", "t:end", "waiter:end",
                                               "waiter:end"}));

    trace.clear();
    RoutineHandle first = other->StartRoutine(Steps("f", 2));
    RoutineHandle longer = other->StartRoutine(Steps("l", 4));
    RoutineHandle lone = host->StartRoutine(Awaits(first));
    lone.Stop();
    host->StartRoutine(Awaits(longer));  // may take the stopped waiter's place
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"f0", "l0", "waiter:begin", "waiter:begin", "f1", "l1", "f:end", "l2"}))
        << "the end of the first woke the waiter on the longer";
    Frames(2);
    EXPECT_EQ(trace.back(), "waiter:end");
}
