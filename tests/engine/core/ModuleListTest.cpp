// The engine's module list: every entry holds its module, an entry is never shared,
// the frame loop and Reset go down the list in its order, and the reset hooks of game
// singletons run after the modules.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/EngineModule.hpp"
#include "engine/core/Log.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
// Shared log of module and hook calls, in the order they happen. RecordingModule writes
// "tag:phase" entries into it, and the fixture swaps recorders into the engine's slots so that
// Frame() and Application::Reset() leave a readable sequence to compare. The fixture remembers the
// real modules before a test runs and puts them back afterwards, because the module list outlives
// a single test.
std::vector<std::string> trace;

struct RecordingModule : EngineModule {
    std::string tag;
    void BeginFrame() override { trace.push_back(tag + ":begin"); }
    void EndFrame() override { trace.push_back(tag + ":end"); }
    // The false result does not stop the walk: the tests expect a render entry from every slot.
    bool Render() override {
        trace.push_back(tag + ":render");
        return false;
    }
    void Reset() override { trace.push_back(tag + ":reset"); }
};

void FirstHook() { trace.push_back("hook:first"); }
void SecondHook() { trace.push_back("hook:second"); }

ModuleSlot SlotAt(size_t i) { return static_cast<ModuleSlot>(i); }

// Puts a recorder in every entry for the test, and the engine's modules back after.
class ModuleListTest : public testing_support::EngineTest {
protected:
    // The modules are saved before a test can replace them. The trace is cleared after the base
    // set-up, so nothing from earlier tests or from that set-up remains in it.
    void SetUp() override {
        EngineTest::SetUp();
        trace.clear();
        for (size_t i = 0; i < MODULE_SLOT_COUNT; ++i) originals[i] = Application::ModuleAt(SlotAt(i));
    }
    // The recorders are members of the fixture, so every pointer to them must leave the list
    // before the fixture is destroyed. Each slot is emptied of whatever it holds now, since a test
    // may have moved a recorder to another slot, and only then takes its original back.
    void TearDown() override {
        for (RecordingModule& m : program) Application::RemoveModule(&m);
        for (size_t i = 0; i < MODULE_SLOT_COUNT; ++i) {
            if (EngineModule* m = Application::ModuleAt(SlotAt(i))) Application::RemoveModule(m);
            if (originals[i]) Application::AddModule(originals[i], SlotAt(i));
        }
        EngineTest::TearDown();
    }
    void UseRecorders() {
        for (size_t i = 0; i < MODULE_SLOT_COUNT; ++i) {
            recorders[i].tag = std::to_string(i);
            // The original has to go first, because a slot that is still taken refuses a new
            // module.
            Application::RemoveModule(originals[i]);
            ASSERT_TRUE(Application::AddModule(&recorders[i], SlotAt(i)));
        }
    }
    // Builds the sequence of one phase over all slots, for example "0:begin", "1:begin" and so on
    // for ":begin".
    std::vector<std::string> Expected(const std::string& suffix) const {
        std::vector<std::string> out;
        for (size_t i = 0; i < MODULE_SLOT_COUNT; ++i) out.push_back(std::to_string(i) + suffix);
        return out;
    }

    std::array<EngineModule*, MODULE_SLOT_COUNT> originals{};
    std::array<RecordingModule, MODULE_SLOT_COUNT> recorders;
    std::array<RecordingModule, 2> program;
};
}  // namespace

TEST_F(ModuleListTest, EveryEntryHoldsADifferentEngineModule) {
    for (size_t i = 0; i < MODULE_SLOT_COUNT; ++i) {
        ASSERT_NE(originals[i], nullptr) << "no module registered for entry " << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(originals[i], originals[j]) << i << " and " << j;
    }
}

TEST_F(ModuleListTest, AnEntryHeldByAnotherModuleIsRefused) {
    RecordingModule intruder;
    EXPECT_FALSE(Application::AddModule(&intruder, ModuleSlot::Device));
    EXPECT_EQ(Application::ModuleAt(ModuleSlot::Device), originals[static_cast<size_t>(ModuleSlot::Device)]);
    const auto entry = std::to_string(static_cast<size_t>(ModuleSlot::Device));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Application: module entry " + entry + " is taken by another module"));
    Frame();
    // The intruder has no tag and would have logged ":begin" had it entered the list. The engine's
    // own modules never write here.
    EXPECT_TRUE(trace.empty());
}

TEST_F(ModuleListTest, AModuleMovedToAnotherEntryLeavesTheOldOne) {
    UseRecorders();
    RecordingModule& first = recorders[0];
    // Slot 1 is freed first so that the move is not refused. Adding a module that already has a
    // slot must then clear the old one, or it would run twice a frame.
    Application::RemoveModule(&recorders[1]);
    ASSERT_TRUE(Application::AddModule(&first, SlotAt(1)));
    EXPECT_EQ(Application::ModuleAt(SlotAt(0)), nullptr);
    EXPECT_EQ(Application::ModuleAt(SlotAt(1)), &first);
}

TEST_F(ModuleListTest, FramesAndResetGoDownTheListThenTheResetHooks) {
    UseRecorders();
    Frame();
    // Each phase finishes for all modules before the next starts, and EndFrame comes before
    // Render.
    std::vector<std::string> frame = Expected(":begin");
    for (const auto& s : {":end", ":render"}) {
        const auto part = Expected(s);
        frame.insert(frame.end(), part.begin(), part.end());
    }
    EXPECT_EQ(trace, frame);

    trace.clear();
    Application::AddResetHook(&FirstHook);
    Application::AddResetHook(&SecondHook);
    // The repeat neither adds a second call nor changes the position: FirstHook still runs before
    // SecondHook.
    Application::AddResetHook(&FirstHook);  // runs once all the same
    Application::Reset();
    std::vector<std::string> reset = Expected(":reset");
    reset.push_back("hook:first");
    reset.push_back("hook:second");
    EXPECT_EQ(trace, reset);
}

TEST_F(ModuleListTest, ProgramModulesRunAfterTheEnginesInTheOrderAdded) {
    UseRecorders();
    RecordingModule& first = program[0];
    RecordingModule& second = program[1];
    first.tag = "program1";
    second.tag = "program2";
    Application::AddProgramModule(&first);
    Application::AddProgramModule(&second);
    Frame();
    // Only the begin phase is cut out: one entry for each slot plus two for the program modules.
    std::vector<std::string> begins(trace.begin(), trace.begin() + MODULE_SLOT_COUNT + 2);
    std::vector<std::string> expected = Expected(":begin");
    expected.push_back("program1:begin");
    expected.push_back("program2:begin");
    EXPECT_EQ(begins, expected);

    // Removing one program module must leave the other running, so its begin entry still appears
    // exactly once.
    Application::RemoveModule(&first);
    trace.clear();
    Frame();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "program1:begin"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "program2:begin"), 1);
}
