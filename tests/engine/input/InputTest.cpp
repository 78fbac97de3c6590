/*
 * Checks the polled side of input: keys, axes, joystick names, pointers and the mouse that touches
 * stand for. ScriptedInput queues steps, each for a given frame or for the next one, and Frame
 * plays those that are due and renews what Input and Pointers report. Down and up edges last for
 * that one frame, while held keys and stick values stay until another step changes them. Most
 * tests therefore set steps, run a frame and then read.
 */
#include <string>
#include <vector>

#include "engine/core/Pointers.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, KeyEdgesBelongToOneFrame) {
    ScriptedInput::PressKey(KeyCode::Return);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
    // Pins the number behind the name, since key codes are also used as plain numbers.
    EXPECT_EQ(static_cast<int>(KeyCode::Return), 13);

    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));

    ScriptedInput::ReleaseKey(KeyCode::Return);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
}

// The key is up again when the frame ends, yet both edges are kept, so a quick tap is not lost to
// code that polls once a frame.
TEST_F(InputTest, TapWithinOneFrameGivesBothEdges) {
    ScriptedInput::TapKey(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, ScriptedStepsHappenInTheirFrame) {
    // The second argument is a frame number as Time::FrameCount gives it, not a delay.
    ScriptedInput::PressKey(KeyCode::M, 3);
    Frame();
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::M));
    Frame();
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::M));
}

// Steps of several frames scheduled in mixed order: each frame plays its own in the
// order they were scheduled (a release before a press holds the key, a press before a
// release taps it), the later ones wait, and a step for a frame gone plays at once.
TEST_F(InputTest, InterleavedStepsPlayInTheirFrameInTheirOrder) {
    // H and T each get a press and a release for frame 2 in opposite order, with L's step for
    // frame 3 scheduled in between.
    ScriptedInput::ReleaseKey(KeyCode::H, 2);
    ScriptedInput::PressKey(KeyCode::T, 2);
    ScriptedInput::PressKey(KeyCode::L, 3);
    ScriptedInput::PressKey(KeyCode::H, 2);
    ScriptedInput::ReleaseKey(KeyCode::T, 2);
    // With no frame given, the step plays in the next one, ahead of those scheduled before it for
    // later frames.
    ScriptedInput::TapKey(KeyCode::N);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::N));
    EXPECT_FALSE(Input::GetKey(KeyCode::H));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::T));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::H)) << "released, then pressed: held";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::T));
    EXPECT_FALSE(Input::GetKey(KeyCode::T)) << "pressed, then released: a tap";
    EXPECT_FALSE(Input::GetKey(KeyCode::L));
    // Two frames have run by now, so frame 1 is past and the press plays in frame 3 along with
    // L's.
    ScriptedInput::PressKey(KeyCode::G, 1);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::L));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::G)) << "scheduled for a frame gone";
    EXPECT_FALSE(ScriptedInput::Pending());
}

// A stick set every frame keeps the pad its first connection named.
TEST_F(InputTest, SticksSetEveryFrameKeepTheConnectedPad) {
    ScriptedInput::ConnectJoystick("Pad One");
    for (int i = 1; i <= 3; ++i) {
        ScriptedInput::SetLeftStick({0.25f * static_cast<float>(i), 0});
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.25f * static_cast<float>(i));
    }
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"Pad One"});
}

TEST_F(InputTest, GamepadButtonsReadAsKeyCodes) {
    ScriptedInput::PressButton(0);
    ScriptedInput::PressButton(7);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
    // Button n has key code 330 + n, so 337 is button 7.
    EXPECT_TRUE(Input::GetKeyDown(static_cast<KeyCode>(337)));
    EXPECT_FALSE(Input::GetKey(KeyCode::JoystickButton1));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::JoystickButton0));
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0));
    // A button can be named by its key code as well as its index: 330 releases button 0.
    ScriptedInput::ReleaseButton(330);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton0));
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton7));
}

struct AxisCase {
    const char* what;
    Vector2 stick;
    Vector2Int dpad;
    float horizontal, vertical;
};

TEST_F(InputTest, AxesComeFromStickAndDpad) {
    // The polled axes drop small values but do not stretch the rest: a stick at (0.1, -0.15) reads
    // as zero, while 0.19 beside 0.8 stays 0.19. When stick and d-pad disagree, as with 0.5
    // against -1, the stronger one is taken instead of their sum.
    const AxisCase cases[] = {
        {"resting stick", {0, 0}, {0, 0}, 0, 0},
        {"inside the dead zone", {0.1f, -0.15f}, {0, 0}, 0, 0},
        {"full right", {1, 0}, {0, 0}, 1, 0},
        {"full down", {0, -1}, {0, 0}, 0, -1},
        {"past the dead zone the value is as it is", {0.8f, 0.19f}, {0, 0}, 0.8f, 0.19f},
        {"d-pad left and up", {0, 0}, {-1, 1}, -1, 1},
        {"d-pad beats a weaker stick", {0.5f, 0}, {-1, 0}, -1, 0},
    };
    // The cases share one running engine, so each sets both the stick and the d-pad; otherwise a
    // value from the case before would remain.
    for (const auto& c : cases) {
        ScriptedInput::SetLeftStick(c.stick);
        ScriptedInput::SetDpad(c.dpad);
        Frame();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-4f) << c.what;
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.vertical, 1e-4f) << c.what;
    }
}

// These keys drive movement actions, but the polled axes are fed by the stick and d-pad alone.
TEST_F(InputTest, KeysDoNotMoveTheAxes) {
    ScriptedInput::PressKey(KeyCode::RightArrow);
    ScriptedInput::PressKey(KeyCode::W);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, UnknownAxisLogsOnceAndReadsZero) {
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    // Asking again returns zero silently, so code that polls a missing axis each frame does not
    // flood the log.
    EXPECT_EQ(log.Count("Input axis Jump is not set up"), 1);
}

TEST_F(InputTest, ResetInputAxesSilencesThisAndTheNextFrame) {
    ScriptedInput::SetLeftStick({0, 1});
    ScriptedInput::PressKey(KeyCode::DownArrow);
    Frame();
    ASSERT_TRUE(Input::GetKeyDown(KeyCode::DownArrow));
    ASSERT_EQ(Input::GetAxis("Vertical"), 1.0f);

    // Takes effect at once: the checks that follow run in the same frame, while the key and stick
    // are still physically held.
    Input::ResetInputAxes();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::DownArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::DownArrow));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);

    // A press in the next frame is swallowed too.
    ScriptedInput::PressKey(KeyCode::Return);
    // The swallowed press loses its down edge for good, but the key is still tracked as held
    // underneath, which is why it reads as held one frame later.
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::DownArrow));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);

    // Afterwards held keys and the stick read again, without a new down edge.
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::DownArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);

    // After the silence a new press gives its edge again.
    ScriptedInput::TapKey(KeyCode::S);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
}

TEST_F(InputTest, JoystickConnectsInItsFrame) {
    EXPECT_FALSE(Input::IsJoystickConnected());
    // Meant for frame 2, so the first frame below must still show no name.
    ScriptedInput::ConnectJoystick("Pad One", 2);
    Frame();
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    Frame();
    EXPECT_TRUE(Input::IsJoystickConnected());
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"Pad One"});
    ScriptedInput::DisconnectJoystick();
    Frame();
    EXPECT_FALSE(Input::IsJoystickConnected());
}

TEST_F(InputTest, PointerIdsForMouseAndTouches) {
    // Id -1 is the mouse and ids from 0 up are touches. A mouse is listed even with its button up.
    ScriptedInput::SetPointer(-1, {10, 20}, false);
    ScriptedInput::SetPointer(0, {100, 200}, true);
    ScriptedInput::SetPointer(1, {300, 400}, true);
    Frame();
    ASSERT_EQ(Pointers::All().size(), 3u);
    const PointerSample* mouse = Pointers::Find(-1);
    ASSERT_NE(mouse, nullptr);
    EXPECT_FALSE(mouse->down);
    EXPECT_EQ(mouse->position, Vector2(10, 20));
    const PointerSample* first = Pointers::Find(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->pressedThisFrame);
    EXPECT_EQ(first->position, Vector2(100, 200));

    ScriptedInput::SetPointer(0, {110, 210}, false);
    Frame();
    // Looked up again because the frame has renewed the list, and a pointer into it from before
    // may no longer hold.
    first = Pointers::Find(0);
    ASSERT_NE(first, nullptr);
    // A released touch is listed for one more frame, with its last position, so that readers can
    // see the release.
    EXPECT_TRUE(first->releasedThisFrame);
    EXPECT_FALSE(first->pressedThisFrame);
    EXPECT_EQ(first->position, Vector2(110, 210));
    // The second touch got no new step: it stays down, but its press edge is over.
    EXPECT_FALSE(Pointers::Find(1)->pressedThisFrame);
    EXPECT_TRUE(Pointers::Find(1)->down);

    Frame();
    EXPECT_EQ(Pointers::Find(0), nullptr);  // gone a frame after its release
    EXPECT_NE(Pointers::Find(-1), nullptr);  // the mouse stays
}

TEST_F(InputTest, PointersWrittenDirectlyStandForTheirFrame) {
    // Written before the frame starts, the sample must come through that frame with its press
    // intact and not be aged away at its beginning.
    Pointers::Edit().push_back(PointerSample{3, {5, 5}, false, true, true});
    Frame();
    ASSERT_NE(Pointers::Find(3), nullptr);
    EXPECT_TRUE(Pointers::Find(3)->pressedThisFrame);
    Frame();
    EXPECT_EQ(Pointers::Find(3), nullptr) << "then they age like the module's own";
}

TEST_F(InputTest, TouchesActAsTheMouseWhenAsked) {
    ScriptedInput::SetPointer(0, {50, 60}, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    EXPECT_EQ(Input::MousePosition(), Vector2(50, 60));
    EXPECT_EQ(Pointers::Find(-1), nullptr) << "no second pointer for the same finger";
    ScriptedInput::SetPointer(0, {50, 60}, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Mouse0));

    // From here a touch leaves the mouse alone: no button goes down and the position stays at (50,
    // 60), where the earlier touch left it.
    Input::SetSimulateMouseWithTouches(false);
    ScriptedInput::SetPointer(0, {70, 80}, true);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_EQ(Input::MousePosition(), Vector2(50, 60));
}

TEST_F(InputTest, ResetReturnsToAFreshState) {
    ScriptedInput::PressKey(KeyCode::A);
    ScriptedInput::ConnectJoystick();
    ScriptedInput::SetPointer(0, {1, 1}, true);
    Frame();
    // This press is still waiting when the reset comes, which must drop scheduled steps as well as
    // the state already reached.
    ScriptedInput::PressKey(KeyCode::D);
    Application::Reset();
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    EXPECT_FALSE(Input::IsJoystickConnected());
    EXPECT_TRUE(Pointers::All().empty());
}

// A script of many steps a frame, some for frames ahead, played twice: the second
// time plays the same in the same frames, in the room the first left.
TEST_F(InputTest, AScriptPlayedAgainPlaysTheSameInTheSameRoom) {
    const KeyCode keys[] = {KeyCode::A, KeyCode::B, KeyCode::C, KeyCode::D, KeyCode::E, KeyCode::F};
    // Frames are counted from the start of each playing, since the engine's frame count runs on
    // and the two results could not be compared otherwise.
    auto play = [&] {
        std::vector<std::string> seen;
        const int64_t start = Time::FrameCount();
        for (int f = 0; f < 8; ++f) {
            const int64_t now = Time::FrameCount();
            ScriptedInput::SetLeftStick({0.1f * static_cast<float>(f), 0});
            for (const KeyCode k : keys) {
                // Counted from the start, f = 1 sets a press for frame 3 and a release for frame
                // 4, and f = 3 a press for frame 4; release then press reads as "d". For frame 5,
                // f = 2 has set a press and f = 3 a release after it: the key is already held, so
                // there is no new edge, and it ends up released as ".".
                ScriptedInput::PressKey(k, now + 1 + f % 3);
                ScriptedInput::ReleaseKey(k, now + 2 + f % 3);
            }
            ScriptedInput::SetPointer(0, {static_cast<float>(f), 1}, f % 2 == 0);
            Frame();
            std::string line = std::to_string(Time::FrameCount() - start) + ":";
            // The down edge is asked first, because a key just pressed is also held; "h" is left
            // for keys held from an earlier frame.
            for (const KeyCode k : keys) line += Input::GetKeyDown(k) ? "d" : Input::GetKey(k) ? "h" : ".";
            line += " " + std::to_string(Input::GetAxis("Horizontal"));
            seen.push_back(line);
        }
        // The last round, f = 7, sets a press for frame 9 and a release for frame 10, so four more
        // frames play out the rest and leave nothing for the next playing.
        Frames(4);
        EXPECT_FALSE(ScriptedInput::Pending());
        return seen;
    };
    const std::vector<std::string> first = play();
    // Each frame presses what a frame before scheduled (a release and a press of the
    // same key in one frame, in that order, read as a new press); the stick reads
    // what was set for its frame, 0.1 within the dead zone reading 0.
    EXPECT_EQ(first, (std::vector<std::string>{"1:dddddd 0.000000", "2:...... 0.000000", "3:dddddd 0.200000",
                                               "4:dddddd 0.300000", "5:...... 0.400000", "6:dddddd 0.500000",
                                               "7:dddddd 0.600000", "8:...... 0.700000"}));
    // Taken after the first playing has made its room; the same script again must fit into it
    // without growth.
    const size_t room = ScriptedInput::Room();
    EXPECT_EQ(play(), first);
    EXPECT_EQ(ScriptedInput::Room(), room) << "the second playing grew the lists";
}
