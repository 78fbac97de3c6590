#include <string>
#include <vector>

#include "engine/core/ComponentOperations.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RepeatingCall.hpp"
#include "engine/core/Time.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

class Ticker : public Component {
public:
    std::vector<double> calls;  // the game clock at each call
    bool destroyOnThird = false;

private:
    void Tick() {
        calls.push_back(Time::GameTimeExact());
        if (destroyOnThird && calls.size() == 3) Destroy(GetGameObject());
    }
    static inline const bool operations_ = ComponentOperations::Register<Ticker>("Tick", &Ticker::Tick);
};

bool LogHas(const LogCapture& log, const std::string& part) {
    for (const auto& e : log.Entries())
        if (e.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

class RepeatingCallTest : public testing_support::EngineTest {
protected:
    Ticker* MakeTicker() { return GameObject::Create("ticker")->AddComponent<Ticker>(); }
};

TEST_F(RepeatingCallTest, CallsAfterTheDelayThenEveryPeriodOnScaledTime) {
    Ticker* t = MakeTicker();
    ASSERT_TRUE(RepeatingCall::Start(*t, "Tick", 1.0f, 0.5f).IsRunning());
    Frames(63);  // 63/64 s
    EXPECT_TRUE(t->calls.empty());
    Frame();  // 1 s
    ASSERT_EQ(t->calls.size(), 1u);
    EXPECT_DOUBLE_EQ(t->calls[0], 1.0);
    Frames(64);  // 2 s
    ASSERT_EQ(t->calls.size(), 3u);
    EXPECT_DOUBLE_EQ(t->calls[2], 2.0);
    // Stopped game time stops the schedule.
    Time::SetTimeScale(0);
    Frames(200);
    EXPECT_EQ(t->calls.size(), 3u);
}

TEST_F(RepeatingCallTest, KeepsItsScheduleWhenFramesDoNotFitThePeriod) {
    Ticker* t = MakeTicker();
    RepeatingCall::Start(*t, "Tick", 0.3f, 0.3f);
    Frames(600, 0.1 / 3);  // 20 s in frames of 1/30 s: 0.3 is not a whole number of frames away each time
    ASSERT_EQ(t->calls.size(), 66u);
    // Each call at the first frame on or after its mark: no drift over 66 calls.
    for (size_t i = 0; i < t->calls.size(); ++i) {
        const double mark = 0.3 * static_cast<double>(i + 1);
        EXPECT_GE(t->calls[i] + 1e-6, mark) << i;
        EXPECT_LT(t->calls[i], mark + 0.1 / 3 + 1e-6) << i;
    }
}

TEST_F(RepeatingCallTest, AtMostOneCallAFrame) {
    Ticker* t = MakeTicker();
    RepeatingCall::Start(*t, "Tick", 0.0f, 0.01f);
    Frames(10, 0.1);
    EXPECT_EQ(t->calls.size(), 11u) << "the first call at once, then one a frame";
}

TEST_F(RepeatingCallTest, EndsWithItsOwnerAndByHandle) {
    Ticker* t = MakeTicker();
    t->destroyOnThird = true;
    RepeatingCall::Start(*t, "Tick", 0.1f, 0.1f);
    Frames(64 * 2);
    // Destroyed at its third call: no further calls into it (ASan would see them).
    Ticker* u = MakeTicker();
    RoutineHandle h = RepeatingCall::Start(*u, "Tick", 0.1f, 0.1f);
    Frames(7);
    ASSERT_EQ(u->calls.size(), 1u);
    u->StopRoutine(h);
    Frames(64);
    EXPECT_EQ(u->calls.size(), 1u);
    // Deactivating the object ends it too.
    RepeatingCall::Start(*u, "Tick", 0.1f, 0.1f);
    u->GetGameObject()->SetActive(false);
    u->GetGameObject()->SetActive(true);
    Frames(64);
    EXPECT_EQ(u->calls.size(), 1u);
}

TEST_F(RepeatingCallTest, UnknownOperationsAndBadPeriodsAreRefused) {
    Ticker* t = MakeTicker();
    EXPECT_FALSE(RepeatingCall::Start(*t, "NoSuchThing", 1, 1).IsRunning());
    EXPECT_TRUE(LogHas(log, "has no operation \"NoSuchThing\""));
    EXPECT_FALSE(RepeatingCall::Start(*t, "Tick", 1, 0).IsRunning());
    EXPECT_FALSE(RepeatingCall::Start(*t, "Tick", 1, -1).IsRunning());
    Frames(200);
    EXPECT_TRUE(t->calls.empty());
}
