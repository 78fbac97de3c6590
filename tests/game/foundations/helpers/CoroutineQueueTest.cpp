/*
 * Checks a queue that runs coroutines one after the other on an owner component. A runner, started
 * and stopped through the queue, takes the next routine once the one before has ended. The test
 * routines write a start and an end line to a shared trace, and the tests step frames and read the
 * order of those lines. The trace is cleared before each test because it outlives the fixture.
 */
#include "game/foundations/helpers/CoroutineQueue.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "support/EngineTest.hpp"

using engine::Routine;
using Nocthar::CoroutineQueue;

namespace {
// The trace lives outside the owner, so that it can be read after the owner is gone.
std::vector<std::string> trace;

struct Owner : engine::Component {
    // The name is taken by value so that the suspended coroutine keeps its own copy; a reference
    // to the caller's temporary would dangle after the first wait. With 0 frames, both lines are
    // written in the same step.
    Routine Sequence(std::string name, int frames) {
        trace.push_back(name + " start " + std::to_string(engine::Time::FrameCount()));
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
        trace.push_back(name + " end " + std::to_string(engine::Time::FrameCount()));
    }
};
}  // namespace

class CoroutineQueueTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        trace.clear();
        owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
        queue = std::make_unique<CoroutineQueue>(owner);
    }
    void TearDown() override {
        queue.reset();
        EngineTest::TearDown();
    }
    bool Traced(const std::string& line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }
    // Matches by prefix because the lines end in a frame number. A missing line gives
    // trace.size(), so "less than size" means found and "equal to size" means absent.
    size_t IndexOf(const std::string& prefix) const {
        for (size_t i = 0; i < trace.size(); ++i)
            if (trace[i].rfind(prefix, 0) == 0) return i;
        return trace.size();
    }
    Owner* owner = nullptr;
    std::unique_ptr<CoroutineQueue> queue;
};

TEST_F(CoroutineQueueTest, RoutinesQueuedInOneFrameRunOneAfterTheOther) {
    queue->StartLoop();
    queue->EnqueueCoroutine(owner->Sequence("first", 3));
    queue->EnqueueCoroutine(owner->Sequence("second", 1));
    // Leaves room for the 3 + 1 frames the routines wait and for the runner's steps between them.
    Frames(12);
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0].rfind("first start", 0), 0u);
    EXPECT_EQ(trace[1].rfind("first end", 0), 0u);
    EXPECT_EQ(trace[2].rfind("second start", 0), 0u);
    EXPECT_EQ(trace[3].rfind("second end", 0), 0u);
}

TEST_F(CoroutineQueueTest, AnIdleRunnerStartsAQueuedRoutineWithinAFrame) {
    queue->StartLoop();
    Frames(3);
    queue->EnqueueCoroutine(owner->Sequence("late", 0));
    // Queueing alone runs nothing, even with the runner idle; the routine begins in the next
    // frame.
    EXPECT_TRUE(trace.empty());
    Frame();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].rfind("late start", 0), 0u);
}

TEST_F(CoroutineQueueTest, NothingRunsBeforeTheLoopStarts) {
    queue->EnqueueCoroutine(owner->Sequence("waiting", 0));
    Frames(3);
    EXPECT_TRUE(trace.empty());
    queue->StartLoop();  // the runner's first step takes it at once
    EXPECT_EQ(IndexOf("waiting start"), 0u);
}

TEST_F(CoroutineQueueTest, StoppingTheLoopLeavesTheStartedRoutineAndKeepsTheQueue) {
    queue->StartLoop();
    queue->EnqueueCoroutine(owner->Sequence("running", 4));
    queue->EnqueueCoroutine(owner->Sequence("queued", 0));
    Frame();
    ASSERT_EQ(IndexOf("running start"), 0u);
    // Stopping ends the runner but not the routine it has started: that one still finishes its 4
    // frames, while the queued one waits until the loop starts again.
    queue->StopLoop();
    Frames(8);
    EXPECT_LT(IndexOf("running end"), trace.size());
    EXPECT_EQ(IndexOf("queued start"), trace.size());
    queue->StartLoop();
    Frame();
    EXPECT_LT(IndexOf("queued start"), trace.size());
}

TEST_F(CoroutineQueueTest, DestroyingTheOwnerEndsTheRunnerAndItsRoutines) {
    queue->StartLoop();
    queue->EnqueueCoroutine(owner->Sequence("cut", 10));
    Frame();
    engine::Destroy(owner->GetGameObject());
    Frames(12);
    // The start line is the sole entry: the end line, due after 10 frames, never came in the 12
    // that passed. The use of at() makes an empty trace fail by exception instead of an invalid
    // read.
    EXPECT_EQ(trace, (std::vector<std::string>{trace.at(0)}));
    EXPECT_EQ(trace[0].rfind("cut start", 0), 0u);
    queue.reset();  // the runner is gone already; nothing left to touch
}

// A queue that is fed faster than it drains sheds its taken part on the way; the
// order holds across that.
TEST_F(CoroutineQueueTest, AQueueThatNeverRunsDryKeepsItsOrder) {
    queue->StartLoop();
    for (int frame = 0; frame < 300; ++frame) {
        // Even routines wait one frame and odd ones none, so that both kinds of ending occur
        // during the backlog.
        queue->EnqueueCoroutine(owner->Sequence("r" + std::to_string(2 * frame), 1));
        queue->EnqueueCoroutine(owner->Sequence("r" + std::to_string(2 * frame + 1), 0));
        Frame();
    }
    Frames(700);
    ASSERT_EQ(trace.size(), 1200u);
    for (int i = 0; i < 600; ++i) {
        EXPECT_EQ(trace[2 * i].rfind("r" + std::to_string(i) + " start", 0), 0u) << i;
        EXPECT_EQ(trace[2 * i + 1].rfind("r" + std::to_string(i) + " end", 0), 0u) << i;
    }
}
