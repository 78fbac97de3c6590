/*
 * Drives a Notification with scripted keys, a gamepad button and the stick, and checks its
 * selection, highlights and confirmations. MakeNotice builds the component with its items, the
 * first Frame makes the initial selection, and Press then feeds one input per frame. Confirmations
 * are seen through a subclass that records the selected index.
 */
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "game/foundations/ui/MenuTestSupport.hpp"
#include "game/foundations/ui/Notification.hpp"
#include "game/foundations/ui/TapInput.hpp"
#include "support/EngineTest.hpp"

using engine::GameObject;
using engine::KeyCode;
using engine::ScriptedInput;
using foundations_test::Highlights;
using foundations_test::MakeMenuItems;
using foundations_test::MenuItem;
using foundations_test::Objects;
using foundations_test::TapInput;
using Nocthar::Notification;

namespace {
// Overrides OnSelected to log the index at each confirmation, so both the number and the order of
// confirmations can be compared.
struct CountingNotice : Notification {
    std::vector<int> confirmed;
    void OnSelected() override { confirmed.push_back(currentIndex); }
};
}  // namespace

class NotificationTest : public testing_support::EngineTest {
protected:
    CountingNotice* MakeNotice(int count) {
        auto* go = GameObject::Create("notice");
        notice = go->AddComponent<CountingNotice>();
        items = MakeMenuItems(count, go->GetTransform());
        // The list has to be filled before the first Frame, which is when the initial selection is
        // made.
        notice->menuItems = Objects(items);
        return notice;
    }
    int Press(KeyCode key) {
        // The input is scripted first and the frame run second, so the returned index already
        // reflects the key.
        TapInput(key);
        Frame();
        return notice->currentIndex;
    }
    CountingNotice* notice = nullptr;
    std::vector<MenuItem> items;
};

TEST_F(NotificationTest, FirstSelectionIsMadeOnceInItsLife) {
    MakeNotice(3);
    Frame();
    EXPECT_EQ(notice->currentSelection, items[0].object);
    EXPECT_EQ(Highlights(items), (std::vector<bool>{true, false, false}));
    // The labels were created white; the unselected ones are recoloured too, not just the selected
    // one.
    for (const auto& i : items) EXPECT_EQ(i.label->GetColor(), (engine::Color{0.941f, 0.914f, 0.812f, 1}));

    EXPECT_EQ(Press(KeyCode::RightArrow), 1);
    notice->GetGameObject()->SetActive(false);
    Frame();
    notice->GetGameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(notice->currentIndex, 1) << "showing the notice again keeps the selection";
    EXPECT_EQ(Highlights(items), (std::vector<bool>{false, true, false}));
}

TEST_F(NotificationTest, ReadsItsOwnInputAndConfirmsThroughTheOverride) {
    MakeNotice(2);
    Frame();
    // With two items, Left from 0 wraps to 1 and D from 1 wraps to 0. Return then confirms 1,
    // Right wraps to 0 and the gamepad button confirms 0, which gives {1, 0}.
    EXPECT_EQ(Press(KeyCode::LeftArrow), 1);
    EXPECT_EQ(Press(KeyCode::D), 0);
    EXPECT_EQ(Press(KeyCode::A), 1);
    EXPECT_EQ(Press(KeyCode::DownArrow), 1) << "no vertical navigation";
    Press(KeyCode::Return);
    Press(KeyCode::RightArrow);
    Press(KeyCode::JoystickButton0);
    EXPECT_EQ(notice->confirmed, (std::vector<int>{1, 0}));
    Press(KeyCode::M);
    EXPECT_EQ(notice->currentIndex, 0);
}

TEST_F(NotificationTest, StickFollowsTheListCooldown) {
    MakeNotice(3);
    Frames(31);  // 31/64 s: the last input time of 0 is well past
    ScriptedInput::SetLeftStick({1, 0});
    Frame();  // 0.5 s
    ASSERT_EQ(notice->currentIndex, 1);
    // The move came at 0.5 s and this frame ends at 0.8 s. The cooldown must be exceeded, not just
    // reached, so the next frame of 1/64 s makes the second move.
    Frame(0.3);
    EXPECT_EQ(notice->currentIndex, 1) << "exactly 0.3 s since the last move";
    Frame();
    EXPECT_EQ(notice->currentIndex, 2);
    ScriptedInput::SetLeftStick({0.8f, 0});
    // 40 frames are 0.625 s, well past the cooldown, so it is the deflection of 0.8 that is too
    // small to move.
    Frames(40);
    EXPECT_EQ(notice->currentIndex, 2);
    ScriptedInput::SetLeftStick({-1, 0});
    Frame();
    EXPECT_EQ(notice->currentIndex, 1);
    // The stick is still held left, but its last move was one frame ago, so only the key acts.
    EXPECT_EQ(Press(KeyCode::RightArrow), 2) << "a key ignores the cooldown";
}

TEST_F(NotificationTest, EmptyNoticeDoesNothing) {
    MakeNotice(0);
    Frame();
    Press(KeyCode::Return);
    Press(KeyCode::RightArrow);
    // With no items, neither Return nor an arrow may touch the list: nothing is confirmed and the
    // index stays 0.
    EXPECT_TRUE(notice->confirmed.empty());
    EXPECT_EQ(notice->currentIndex, 0);
    EXPECT_EQ(notice->currentSelection, nullptr);
}
