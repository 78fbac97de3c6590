/*
 * Steps panels through engine frames and checks their scale and active state. A test builds a
 * panel with MakePanel, calls an operation or taps a key, then advances the clock with Frame or
 * Frames. At animationSpeed 2 and 1/64 s a frame, an animation covers 1/32 of its course per
 * frame, so 32 frames make a whole run. Opening follows real time and the closing animation
 * follows game time, which is why some tests stop the time scale.
 */
#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/foundations/ui/TapInput.hpp"
#include "support/EngineTest.hpp"

using engine::GameObject;
using engine::KeyCode;
using engine::ScriptedInput;
using Nocthar::DialogBox;

namespace {
// A panel with a per-frame step of its own, as the ability and result panels have.
struct OwnStepDialog : DialogBox {
    int steps = 0;
    // Overrides the base step without calling it, so the Escape check of a plain panel does not
    // run for this type.
    void OnUpdate() override { ++steps; }
};
// Counts the calls that reach the virtual operations.
struct CountingDialog : DialogBox {
    int opens = 0, closes = 0;
    void Open() override {
        ++opens;
        // Forwarding to the base keeps a counted panel showing and hiding like a plain one.
        DialogBox::Open();
    }
    void Close() override {
        ++closes;
        DialogBox::Close();
    }
};
struct ShrinkingDialog : DialogBox {
    // Close() hides the panel at once, so the shrinking routine has to be started directly to be
    // observed.
    void Shrink() { StartRoutine(CloseAnimation()); }
};
}  // namespace

class DialogBoxTest : public testing_support::EngineTest {
protected:
    template <class T = DialogBox>
    T* MakePanel(const char* name, bool active) {
        auto* go = GameObject::Create(name);
        auto* d = go->AddComponent<T>();
        // Gives 2/64 = 1/32 of the animation per frame, a step that is exact in binary, so frame
        // counts do not drift.
        d->animationSpeed = 2;
        go->SetActive(active);
        return d;
    }
    // Reads x alone; the first test checks that y and z follow it.
    static float Scale(DialogBox* d) { return d->GetTransform()->LocalScale().x; }
    // Shown means the object is active, whatever its scale: a panel just opened at scale 0 counts
    // as shown.
    static bool Shown(DialogBox* d) { return d->GetGameObject()->ActiveInHierarchy(); }
};

TEST_F(DialogBoxTest, OpenAnimationRunsOnRealTimeAtTimeScaleZero) {
    auto* panel = MakePanel("panel", false);
    // Set before the first frame, so that game time is still exactly 0 at the end of the test.
    engine::Time::SetTimeScale(0);
    Frame();  // a frame of 1/64 s, so the opening frame has a real duration
    panel->Open();
    EXPECT_TRUE(Shown(panel));
    EXPECT_EQ(Scale(panel), 0.0f);

    float peak = 0;
    for (int i = 0; i < 31; ++i) {
        Frame();
        peak = std::max(peak, Scale(panel));
        const auto s = panel->GetTransform()->LocalScale();
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.x, s.z);
    }
    // 31/64 s: not yet settled, just above 1 on the way back from the overshoot.
    EXPECT_GT(Scale(panel), 1.0f);
    EXPECT_NEAR(peak, 1.1f, 0.002f);
    Frame();  // 0.5 s of real time at animationSpeed 2
    EXPECT_EQ(Scale(panel), 1.0f);
    // Frames past the end must leave the settled scale alone.
    Frames(5);
    EXPECT_EQ(Scale(panel), 1.0f);
    EXPECT_EQ(engine::Time::GameTime(), 0.0f);
}

TEST_F(DialogBoxTest, AppearInstantlyShowsFullSizeAtOnce) {
    auto* panel = MakePanel("panel", false);
    panel->appearInstantly = true;
    // Starts from scale 0, so that a full size afterwards can come only from Open().
    panel->GetTransform()->SetLocalScale({0, 0, 0});
    panel->Open();
    EXPECT_TRUE(Shown(panel));
    EXPECT_EQ(panel->GetTransform()->LocalScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(DialogBoxTest, CloseHidesAtOnceEvenMidAnimation) {
    auto* panel = MakePanel("panel", false);
    Frame();
    panel->Open();
    Frames(8);
    // Makes sure the animation had really begun, or the zero scale after Close() would prove
    // nothing.
    ASSERT_GT(Scale(panel), 0.0f);
    panel->Close();
    EXPECT_FALSE(Shown(panel));
    EXPECT_EQ(Scale(panel), 0.0f);
    // Longer than the 32 frames of a whole run: an animation that survived Close() would have
    // brought the scale back to 1 by now.
    Frames(40);
    EXPECT_EQ(Scale(panel), 0.0f) << "deactivation ends the open animation";
}

TEST_F(DialogBoxTest, OpeningAgainRestartsTheAnimation) {
    auto* panel = MakePanel("panel", false);
    Frame();
    panel->Open();
    Frames(20);
    panel->Open();
    EXPECT_EQ(Scale(panel), 0.0f);
    // Counted from the second Open(). Had the first run gone on, it would have settled after 12
    // more frames, and the scale would be exactly 1 here.
    Frames(31);
    EXPECT_GT(Scale(panel), 1.0f);
    Frame();
    EXPECT_EQ(Scale(panel), 1.0f);
}

TEST_F(DialogBoxTest, ReturnAndContinueChainPanelsThroughTheVirtualOperations) {
    auto* first = MakePanel<CountingDialog>("first", false);
    auto* middle = MakePanel<CountingDialog>("middle", true);
    auto* last = MakePanel<CountingDialog>("last", false);
    middle->previousDialog = first;
    middle->nextDialog = last;
    first->appearInstantly = last->appearInstantly = true;

    middle->Continue();
    EXPECT_EQ(last->opens, 1);
    EXPECT_TRUE(Shown(last));
    EXPECT_EQ(middle->closes, 1);
    EXPECT_FALSE(Shown(middle));

    // Shows the middle panel again, so that Return() starts from an open panel and brings its
    // count of closes to 2.
    middle->Open();
    middle->Return();
    EXPECT_EQ(first->opens, 1);
    EXPECT_TRUE(Shown(first));
    EXPECT_EQ(middle->closes, 2);

    // Without a previous panel Return only closes.
    first->Return();
    EXPECT_FALSE(Shown(first));
    EXPECT_EQ(first->closes, 1);
    EXPECT_EQ(last->opens, 1);
}

struct CloseKeyCase {
    const char* what;
    KeyCode key;
    bool closes;
};

TEST_F(DialogBoxTest, EscapeOrGamepadButtonOneClosesAPlainPanel) {
    const CloseKeyCase cases[] = {
        {"Escape", KeyCode::Escape, true},
        {"gamepad button 1", KeyCode::JoystickButton1, true},
        {"gamepad button 0", KeyCode::JoystickButton0, false},
        {"Return", KeyCode::Return, false},
    };
    for (const auto& c : cases) {
        auto* panel = MakePanel("panel", false);
        panel->appearInstantly = true;
        panel->Open();
        foundations_test::TapInput(c.key);
        Frame();
        EXPECT_EQ(!Shown(panel), c.closes) << c.what;
        EXPECT_EQ(Scale(panel), c.closes ? 0.0f : 1.0f) << c.what;
    }
}

TEST_F(DialogBoxTest, PanelWithItsOwnStepIgnoresEscape) {
    auto* panel = MakePanel<OwnStepDialog>("ability", true);
    ScriptedInput::TapKey(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Shown(panel));
    // The step ran in the very frame of the tap, so the panel was updated and still ignored the
    // key.
    EXPECT_EQ(panel->steps, 1);
}

TEST_F(DialogBoxTest, CloseAnimationShrinksOnScaledTimeThenHides) {
    auto* panel = MakePanel<ShrinkingDialog>("panel", true);
    engine::Time::SetTimeScale(0);
    Frame();
    panel->Shrink();
    EXPECT_EQ(Scale(panel), 1.0f);
    Frames(10);
    EXPECT_EQ(Scale(panel), 1.0f) << "no progress while game time stands still";
    engine::Time::SetTimeScale(1);
    // The scale is (1 - t)^4. Eight steps of 1/32 make t = 0.25 and the ninth frame shows it:
    // 0.75^4 = 0.31640625.
    Frames(9);  // t = 0.25 shown: 1 - (1 - 0.75^4)
    EXPECT_NEAR(Scale(panel), 0.31640625f, 1e-6f);
    // Makes 32 frames of running game time, with the panel still active; the 33rd finishes the
    // routine and hides it.
    Frames(23);
    EXPECT_TRUE(Shown(panel));
    Frame();
    EXPECT_FALSE(Shown(panel));
    EXPECT_EQ(Scale(panel), 0.0f);
}
