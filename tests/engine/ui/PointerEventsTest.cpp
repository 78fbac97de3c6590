/*
 * Moves pointers over pads on a canvas and checks which components hear of it and in what order.
 * Press, Hold, Release and Lift describe a pointer, the next Frame delivers that to the elements
 * concerned, and Step then clears the edges so that a press or release counts for one frame.
 * Recorder components on the pads write each call into a list such as "down -1", "up -1", "click
 * -1", which the tests compare or count.
 */
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/PointerTarget.hpp"
#include "engine/ui/UiTestSupport.hpp"

using namespace engine;
using namespace testing_support;

namespace {
struct Recorder : Component, PointerTarget {
    std::vector<std::string> events;
    void OnPointerDown(const PointerEventData& e) override { events.push_back("down " + std::to_string(e.pointerId)); }
    void OnPointerUp(const PointerEventData& e) override { events.push_back("up " + std::to_string(e.pointerId)); }
    void OnPointerClick(const PointerEventData& e) override { events.push_back("click " + std::to_string(e.pointerId)); }
};
}  // namespace

class PointerEventsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // Two 100 x 100 pads: left at x 0..100, right at x 200..300, both y 0..100.
        left = MakeRect(canvas->GetGameObject(), "Left", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
        right = MakeRect(canvas->GetGameObject(), "Right", {0, 0}, {0, 0}, {0, 0}, {200, 0}, {100, 100});
        MakeImage(left, Color::White());
        MakeImage(right, Color::White());
        leftRec = left->GetGameObject()->AddComponent<Recorder>();
        rightRec = right->GetGameObject()->AddComponent<Recorder>();
    }
    void Step() {
        Frame();
        ClearEdges();
    }

    Canvas* canvas;
    // Owned by the scene, not by the fixture; they dangle once a test destroys their object.
    RectTransform *left, *right;
    Recorder *leftRec, *rightRec;
};

TEST_F(PointerEventsTest, PressAndReleaseOverTheSameElementClicks) {
    Press(-1, {50, 50});
    Step();
    EXPECT_EQ(EventSystem::PressedObject(-1), left->GetGameObject());
    // Ten units to the side but still over the pad: such a move costs no click.
    Hold(-1, {60, 50});
    Step();
    Release(-1, {60, 50});
    Step();
    EXPECT_EQ(leftRec->events, (std::vector<std::string>{"down -1", "up -1", "click -1"}));
    EXPECT_EQ(EventSystem::PressedObject(-1), nullptr);
}

TEST_F(PointerEventsTest, ReleaseElsewhereSendsUpToThePressedElementButNoClick) {
    Press(0, {50, 50});
    Step();
    // x 250 lies on the right pad. The up still goes to the pad that took the press, and the right
    // one hears nothing.
    Release(0, {250, 50});
    Step();
    EXPECT_EQ(leftRec->events, (std::vector<std::string>{"down 0", "up 0"}));
    EXPECT_TRUE(rightRec->events.empty());
}

TEST_F(PointerEventsTest, TouchesAreTrackedByPointerId) {
    Press(0, {50, 50});
    Press(1, {250, 50});
    Step();
    // The second touch ends while the first is down, so a single shared pressed object would lose
    // or mix up one of them.
    Release(1, {250, 50});
    Step();
    Release(0, {50, 50});
    Step();
    EXPECT_EQ(leftRec->events, (std::vector<std::string>{"down 0", "up 0", "click 0"}));
    EXPECT_EQ(rightRec->events, (std::vector<std::string>{"down 1", "up 1", "click 1"}));
}

TEST_F(PointerEventsTest, TapWithinOneFrameAndVanishedTouch) {
    Press(-1, {50, 50});
    Release(-1, {50, 50});
    // A touch that disappears without a release ends with an up and no click.
    Press(3, {250, 50});
    Step();
    Lift(3);
    Step();
    EXPECT_EQ(leftRec->events, (std::vector<std::string>{"down -1", "up -1", "click -1"}));
    EXPECT_EQ(rightRec->events, (std::vector<std::string>{"down 3", "up 3"}));
}

TEST_F(PointerEventsTest, PressesGoToTheTopmostElementAndCanvasGroupsCanLetThemThrough) {
    // A cover over the left pad, drawn later (on top).
    RectTransform* cover = MakeRect(canvas->GetGameObject(), "Cover", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    MakeImage(cover, Color{0, 0, 0, 0.5f});
    auto* coverRec = cover->GetGameObject()->AddComponent<Recorder>();
    Press(-1, {50, 50});
    Release(-1, {50, 50});
    Step();
    EXPECT_EQ(coverRec->events.size(), 3u);
    EXPECT_TRUE(leftRec->events.empty());

    // The group's flag takes the cover out of the hit test, so its count stays at 3 (down, up,
    // click) and the pad below gets its own 3.
    cover->GetGameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Press(-1, {50, 50});
    Release(-1, {50, 50});
    Step();
    EXPECT_EQ(coverRec->events.size(), 3u);
    EXPECT_EQ(leftRec->events.size(), 3u);

    // An element without ray catching passes presses through too.
    cover->GetGameObject()->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
    // The group blocks again, so what lets the press through is the image's flag. With no release,
    // the pad gets one more event, 3 + 1.
    cover->GetGameObject()->GetComponent<Image>()->SetRaycastTarget(false);
    Press(-1, {50, 50});
    Step();
    EXPECT_EQ(leftRec->events.size(), 4u);
}

TEST_F(PointerEventsTest, ButtonClicksOnlyWhileInteractable) {
    auto* button = right->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });
    auto click = [&] {
        Press(-1, {250, 50});
        Release(-1, {250, 50});
        Step();
    };
    click();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    click();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    // The group sits on the canvas, above the button, whose own flag is true: an ancestor's flag
    // is enough to stop the click.
    auto* group = canvas->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    click();
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(true);
    // A child element of the button carries the press to it.
    RectTransform* label = MakeRect(right->GetGameObject(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Anchored from corner to corner with no extra size, the label covers the whole button and is
    // hit first.
    MakeImage(label, Color::White());
    click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEventsTest, AHandlerDestroyedOnDownGetsNoUp) {
    Press(-1, {50, 50});
    Step();
    Destroy(left->GetGameObject());
    // Carries out the destruction. left and leftRec must not be read after it, so the release is
    // checked through the EventSystem alone.
    Frame();
    Release(-1, {50, 50});
    Step();
    EXPECT_EQ(EventSystem::PressedObject(-1), nullptr);
}

TEST_F(PointerEventsTest, AReleaseAndANewPressInOneFrameEndTheFirstPressWithItsClick) {
    // Through the input module, as a fast double click on a slow frame arrives.
    ScriptedInput::SetPointer(-1, {50, 50}, true);
    Frame();
    ScriptedInput::SetPointer(-1, {50, 50}, false);
    // The pointer is down at both frames, so comparing the two states would show no change; the
    // release in between has to be kept as an event of its own.
    ScriptedInput::SetPointer(-1, {55, 50}, true);
    Frame();
    EXPECT_EQ(leftRec->events, (std::vector<std::string>{"down -1", "up -1", "click -1", "down -1"}));
    EXPECT_EQ(EventSystem::PressedObject(-1), left->GetGameObject()) << "the button is still held";
    ScriptedInput::SetPointer(-1, {55, 50}, false);
    Frame();
    EXPECT_EQ(leftRec->events,
              (std::vector<std::string>{"down -1", "up -1", "click -1", "down -1", "up -1", "click -1"}));
    EXPECT_EQ(EventSystem::PressedObject(-1), nullptr);
}

namespace {
// Takes its own object away when pressed.
struct SelfDestroyer : Component, PointerTarget {
    void OnPointerDown(const PointerEventData&) override { Destroy(GetGameObject()); }
};
// Writes to a list that outlives it.
struct Witness : Component, PointerTarget {
    // Points to a list of the test, since a list inside the component would go away with its
    // object. It must be set before the first press.
    std::vector<std::string>* seen = nullptr;
    void OnPointerDown(const PointerEventData&) override { seen->push_back("down"); }
};
struct Disabler : Component, PointerTarget {
    Component* other = nullptr;
    void OnPointerDown(const PointerEventData&) override { other->SetEnabled(false); }
};
}  // namespace

TEST_F(PointerEventsTest, HandlersTakenAwayByAnEarlierHandlerGetNothing) {
    RectTransform* pad = MakeRect(canvas->GetGameObject(), "Pad", {0, 0}, {0, 0}, {0, 0}, {400, 0}, {100, 100});
    MakeImage(pad, Color::White());
    pad->GetGameObject()->AddComponent<SelfDestroyer>();
    std::vector<std::string> seen;
    // Added after the SelfDestroyer, so its turn comes once the object is already marked for
    // destruction.
    pad->GetGameObject()->AddComponent<Witness>()->seen = &seen;
    Press(-1, {450, 50});
    Step();
    EXPECT_TRUE(seen.empty()) << "its object is being destroyed";

    auto* disabler = right->GetGameObject()->AddComponent<Disabler>();
    // The recorder of the right pad was added before the disabler: give it a later one.
    auto* later = right->GetGameObject()->AddComponent<Recorder>();
    // Turns on the right pad go in the order of adding: first recorder, disabler, later recorder.
    // So the first one still gets "down 0", and the last has lost its turn by then.
    disabler->other = later;
    Press(0, {250, 50});
    Step();
    EXPECT_EQ(rightRec->events, (std::vector<std::string>{"down 0"}));
    EXPECT_TRUE(later->events.empty()) << "switched off before its turn";
}
