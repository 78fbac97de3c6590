/*
 * Drives an on-screen joystick with scripted fingers and checks the directions it reports, the
 * knob's place and the start and end of a touch. Make builds the touch area, ring and knob and
 * hooks up handlers that record into the fixture. Each Finger call then sets a pointer and runs a
 * frame, so the recorded values can be read straight after it. Screen points become local ones by
 * subtracting the area's centre, which is what the expected positions rest on.
 */
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/UiTestSupport.hpp"
#include "game/battle/TouchJoystick.hpp"

using engine::ScriptedInput;
using engine::Vector2;
using Nocthar::TouchJoystick;

class TouchJoystickTest : public testing_support::UiTest {
protected:
    // The left half of the screen is the touch area; its centre is (320, 360).
    TouchJoystick* Make(bool permanent) {
        auto* canvas = MakeCanvas();
        auto* area = MakeRect(canvas->GetGameObject(), "area", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        MakeImage(area, engine::Color::Clear());
        ring = MakeRect(area->GetGameObject(), "ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {10, 10});
        knob = MakeRect(area->GetGameObject(), "knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {40, 40});
        // A floating stick starts hidden and a permanent one shown.
        ring->GetGameObject()->SetActive(permanent);
        knob->GetGameObject()->SetActive(permanent);
        auto* j = area->GetGameObject()->AddComponent<TouchJoystick>();
        j->permanent = permanent;
        // The knob may move up to 50 from the stick's centre, and the ring is resized to twice
        // that when a touch begins, whatever size it was built with.
        j->joystickRadius = 50;
        j->joystick = knob;
        j->joystickBounds = ring;
        j->onJoystickMoved.Add([this](Vector2 d) { moved.push_back(d); });
        j->onStartTouch.Add([this] { ++starts; });
        j->onEndTouch.Add([this] { ++ends; });
        canvas->Layout();
        return j;
    }
    // The pointer state takes effect only through the frame that follows, so a press, a move and a
    // release each need their own call.
    static void Finger(int id, Vector2 at, bool down = true) {
        ScriptedInput::SetPointer(id, at, down);
        Frame();
    }
    Vector2 Knob() const { return knob->GetTransform()->LocalPosition().XY(); }

    engine::RectTransform* ring = nullptr;
    engine::RectTransform* knob = nullptr;
    std::vector<Vector2> moved;
    int starts = 0;
    int ends = 0;
};

TEST_F(TouchJoystickTest, FloatingStickAppearsUnderTheFingerAndKeepsTheKnobOnTheRing) {
    auto* j = Make(false);
    Finger(0, {200, 200});
    ASSERT_TRUE(j->BeingTouched());
    EXPECT_EQ(starts, 1);
    // (200, 200) minus the area's centre (320, 360).
    EXPECT_EQ(Knob(), Vector2(-120, -160));
    EXPECT_EQ(ring->GetTransform()->LocalPosition().XY(), Vector2(-120, -160));
    EXPECT_EQ(ring->Size(), Vector2(100, 100));
    EXPECT_TRUE(knob->GetGameObject()->ActiveSelf());

    Finger(0, {230, 200});
    EXPECT_EQ(moved.back(), Vector2(1, 0));
    // 30 to the right is inside the radius: the knob follows the finger exactly, from -120 to -90,
    // while the reported direction has full length.
    EXPECT_EQ(Knob(), Vector2(-90, -160));
    Finger(0, {200, 500});  // far beyond the radius: the knob stays on the ring
    EXPECT_EQ(moved.back(), Vector2(0, 1));
    // The finger is 300 above the start but the knob stops at 50: -160 + 50 = -110.
    EXPECT_EQ(Knob(), Vector2(-120, -110));
    Finger(0, {200.000001f, 200});
    EXPECT_EQ(moved.back(), Vector2(0, 0)) << "within 1e-5 of the origin";

    Finger(0, {200, 200}, false);
    EXPECT_FALSE(j->BeingTouched());
    EXPECT_EQ(ends, 1);
    // A release reports a zero direction, so a listener that keeps the last value stops moving.
    EXPECT_EQ(moved.back(), Vector2(0, 0));
    EXPECT_FALSE(knob->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(ring->GetGameObject()->ActiveSelf());
}

// The stick belongs to the pointer that started the touch until that pointer is released; presses,
// moves and releases with another id must leave direction, knob and counters alone.
TEST_F(TouchJoystickTest, ASecondFingerNeitherMovesNorEndsTheTouch) {
    auto* j = Make(false);
    Finger(0, {200, 200});
    Finger(0, {230, 200});
    ASSERT_EQ(moved.back(), Vector2(1, 0));

    Finger(1, {260, 400});  // lands on the touch area too
    EXPECT_EQ(starts, 1) << "no second start";
    EXPECT_EQ(j->TouchPointerId(), 0);
    Finger(1, {100, 600});
    Finger(1, {600, 100});
    EXPECT_EQ(moved.back(), Vector2(1, 0)) << "still the first finger's direction";
    EXPECT_EQ(Knob(), Vector2(-90, -160));
    Finger(1, {600, 100}, false);
    EXPECT_TRUE(j->BeingTouched()) << "the other finger's release ends nothing";
    EXPECT_EQ(ends, 0);

    // 30 below the start point, which the second finger's moves have not shifted.
    Finger(0, {200, 170});
    EXPECT_EQ(moved.back(), Vector2(0, -1));
    Finger(0, {200, 170}, false);
    EXPECT_EQ(ends, 1);

    // Once idle, the next finger to land takes it, whatever its id.
    Finger(1, {300, 300});
    EXPECT_TRUE(j->BeingTouched());
    EXPECT_EQ(j->TouchPointerId(), 1);
}

TEST_F(TouchJoystickTest, StoppedGameTimeRefusesAndEndsTouches) {
    auto* j = Make(false);
    engine::Time::SetTimeScale(0);
    Finger(0, {200, 200});
    EXPECT_FALSE(j->BeingTouched());
    EXPECT_EQ(starts, 0);
    Finger(0, {200, 200}, false);
    ends = 0;  // a release always ends, even a touch that never started

    engine::Time::SetTimeScale(1);
    Finger(0, {200, 200});
    ASSERT_TRUE(j->BeingTouched());
    engine::Time::SetTimeScale(0);  // a dialog opens mid-touch
    // The touch ends in the frame after time stops although the finger is still down, and it ends
    // with a zero direction like a normal release.
    Finger(0, {260, 200});
    EXPECT_FALSE(j->BeingTouched());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(moved.back(), Vector2(0, 0));
}

TEST_F(TouchJoystickTest, PermanentStickKeepsItsCentreAndStaysShown) {
    auto* j = Make(true);
    Finger(0, {100, 300});
    ASSERT_TRUE(j->BeingTouched());
    EXPECT_EQ(ring->GetTransform()->LocalPosition().XY(), Vector2(0, -200)) << "the centre does not move to the finger";
    // The finger is at local (-220, -60); less the centre (0, -200) that is (-220, 140). A
    // floating stick would start at zero here, since its centre is the finger itself.
    EXPECT_EQ(moved.back(), Vector2(-220, 140).Normalized()) << "steered at once from the fixed centre";
    Finger(0, {320, 260});  // local (0, -100): straight down from the centre, 100 away
    EXPECT_EQ(moved.back(), Vector2(0, 1)) << "the finger is above the centre";
    // Local y is -100, which is 100 above the centre at -200, so the knob stops at the radius:
    // -200 + 50 = -150.
    EXPECT_EQ(Knob(), Vector2(0, -150));
    Finger(0, {320, 260}, false);
    // With no touch the knob returns to the fixed centre and is not hidden.
    EXPECT_EQ(Knob(), Vector2(0, -200));
    EXPECT_TRUE(knob->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(ring->GetGameObject()->ActiveSelf());
}
