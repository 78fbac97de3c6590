/*
 * Runs one component for two frames and checks, through a shared trace, how its update and its
 * routine interleave. The routine starts from OnStart, ahead of the first update, but on the
 * second frame it resumes after the update.
 */
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
std::vector<std::string> trace;

struct Recorder : Component {
    void OnUpdate() override { trace.push_back("update"); }
    Routine Loop() {
        for (;;) {
            trace.push_back("routine");
            co_await NextFrame();
        }
    }
    void OnStart() override { StartRoutine(Loop()); }
};
}  // namespace

class SmokeTest : public testing_support::EngineTest {};

TEST_F(SmokeTest, UpdateAndRoutineRunEveryFrame) {
    trace.clear();
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    Frame();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"routine", "update", "update", "routine"}));
}
