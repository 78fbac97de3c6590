/*
 * Runs a MenuButton list through scripted keys, stick and pad, and checks the index, the highlight
 * and the handler calls that result. MakeList builds the items and a ListOwner, whose update
 * passes each frame to the list's OnChange, so input set by a test takes effect at the next Frame.
 * Moves by stick or pad wait for a cooldown of 0.3 s, which the tests measure in frames of 1/64 s:
 * 19 are too few, 20 are enough. The music tests add a Settings switch, which works on the one
 * global volume of AudioListener.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "game/foundations/ui/MenuButton.hpp"
#include "game/foundations/ui/MenuSelection.hpp"
#include "game/foundations/ui/MenuTestSupport.hpp"
#include "game/foundations/ui/Settings.hpp"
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
using Nocthar::MenuButton;
using Nocthar::MenuSelection;
using Nocthar::Settings;

namespace {
// The owner of a list: one input step per frame, as the menus drive it.
struct ListOwner : engine::Component {
    // Must be set before the first frame, since OnUpdate uses it unchecked.
    MenuButton* list = nullptr;
    bool horizontal = false;
    void OnUpdate() override { list->OnChange(horizontal); }
};
}  // namespace

class MenuButtonTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The volume is global state, so each test starts from full volume, and TearDown resets it
        // for the next one.
        engine::AudioListener::SetVolume(1);
    }
    void TearDown() override {
        engine::AudioListener::Reset();
        EngineTest::TearDown();
    }
    // A list of count items, shown and past the frames its Init silences.
    MenuButton* MakeList(int count, bool horizontal = false) {
        auto* go = GameObject::Create("menu");
        list = go->AddComponent<MenuButton>();
        owner = go->AddComponent<ListOwner>();
        owner->list = list;
        owner->horizontal = horizontal;
        items = MakeMenuItems(count, go->GetTransform());
        list->menuItems = Objects(items);
        // Moves the clock to 1/64 s before Init, the moment from which the cooldown is counted.
        Frame();
        list->Init();
        Frames(2);
        return list;
    }
    // Taps a key, runs the one frame in which ListOwner hands it to the list, and returns the
    // index after it. Needs MakeList first, because list is null until then.
    int Press(KeyCode key) {
        TapInput(key);
        Frame();
        return list->currentIndex;
    }

    MenuButton* list = nullptr;
    ListOwner* owner = nullptr;
    std::vector<MenuItem> items;
};

TEST_F(MenuButtonTest, InitDeselectsEveryItemAndHighlightsTheFirst) {
    MakeList(3);
    EXPECT_EQ(list->currentIndex, 0);
    EXPECT_EQ(list->currentSelection, items[0].object);
    EXPECT_EQ(Highlights(items), (std::vector<bool>{true, false, false}));
    // The highlighted item's label has the same colour as the others, so the selection does not
    // show in the label.
    for (const auto& i : items) EXPECT_EQ(i.label->GetColor(), (engine::Color{0.941f, 0.914f, 0.812f, 1}));

    list->ChangeSelection(1);
    EXPECT_EQ(Highlights(items), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(list->currentSelection, items[1].object);

    // Shown again, the list starts over at the first item.
    list->Init();
    EXPECT_EQ(list->currentIndex, 0);
    EXPECT_EQ(Highlights(items), (std::vector<bool>{true, false, false}));
}

// Item a has an image of its own and one on a child, b has none, and c has one on a child only.
// Deselecting turns off the first image found, starting at the item itself, and highlighting turns
// it on again; an item with no image or label passes through both calls.
TEST_F(MenuButtonTest, SelectionLookTakesTheFirstImageAndSkipsMissingParts) {
    auto* a = GameObject::Create("a");
    auto* own = a->AddComponent<engine::Image>();
    auto* deeper = GameObject::Create("a icon", a->GetTransform())->AddComponent<engine::Image>();
    auto* bare = GameObject::Create("b");  // no image, no label
    auto* c = GameObject::Create("c");
    auto* childImage = GameObject::Create("c icon", c->GetTransform())->AddComponent<engine::Image>();

    MenuSelection::Deselect(a);
    MenuSelection::Deselect(bare);
    MenuSelection::Deselect(c);
    EXPECT_FALSE(own->Enabled());
    EXPECT_TRUE(deeper->Enabled()) << "only the first image of the item";
    EXPECT_FALSE(childImage->Enabled()) << "the item's descendants when it has none itself";
    MenuSelection::Highlight(a);
    MenuSelection::Highlight(bare);
    EXPECT_TRUE(own->Enabled());
}

TEST_F(MenuButtonTest, KeysMoveAtOnceAndWrapAtBothEnds) {
    MakeList(3);
    // With three items, Up from 0 wraps to 2 and Down from 2 wraps to 0.
    EXPECT_EQ(Press(KeyCode::UpArrow), 2);
    EXPECT_EQ(Press(KeyCode::DownArrow), 0);
    EXPECT_EQ(Press(KeyCode::S), 1);
    // Two presses in consecutive frames, well within 0.1 s, move two items.
    EXPECT_EQ(Press(KeyCode::DownArrow), 2);
    EXPECT_EQ(Press(KeyCode::W), 1);
    EXPECT_EQ(Highlights(items), (std::vector<bool>{false, true, false}));
    // Left and right mean nothing to a vertical list.
    EXPECT_EQ(Press(KeyCode::RightArrow), 1);
}

TEST_F(MenuButtonTest, HorizontalListUsesLeftAndRight) {
    MakeList(2, true);
    // With two items a step either way lands on the other one, so Left from 0 wraps to 1. The last
    // press shows that a vertical key leaves a horizontal list alone.
    EXPECT_EQ(Press(KeyCode::LeftArrow), 1);
    EXPECT_EQ(Press(KeyCode::D), 0);
    EXPECT_EQ(Press(KeyCode::A), 1);
    EXPECT_EQ(Press(KeyCode::RightArrow), 0);
    EXPECT_EQ(Press(KeyCode::DownArrow), 0);
}

TEST_F(MenuButtonTest, StickMovesStrictlyBeyondPointEightAndAfterTheCooldown) {
    MakeList(3);  // Init at 1/64 s, now 3/64 s
    // Brings the clock from 3/64 to 31/64 s, so that the next frame ends at exactly 0.5 s, well
    // past the cooldown that Init started.
    Frames(28);
    ScriptedInput::SetLeftStick({0, -1});
    Frame();  // 0.5 s: the stick down moves down the list
    ASSERT_EQ(list->currentIndex, 1);
    // Pins the time of the first move; the next frame of 0.3 s then lands exactly on the limit,
    // which must not be enough.
    ASSERT_EQ(engine::Time::UnscaledTime(), 0.5f);

    Frame(0.3);  // held: exactly 0.3 s since the last move
    EXPECT_EQ(list->currentIndex, 1);
    Frame();
    EXPECT_EQ(list->currentIndex, 2);

    // Held on: one more item each time more than 0.3 s (20 frames of 1/64 s) passed.
    Frames(19);
    // 19/64 s is 0.296875, still under 0.3; the next frame makes it 0.3125, and the index wraps
    // from 2 to 0.
    EXPECT_EQ(list->currentIndex, 2);
    Frame();
    EXPECT_EQ(list->currentIndex, 0);

    // Exactly 0.8 either way never moves.
    ScriptedInput::SetLeftStick({0, -0.8f});
    // 40 frames are 0.625 s, longer than two cooldowns, so the threshold alone holds the list
    // still.
    Frames(40);
    EXPECT_EQ(list->currentIndex, 0);
    ScriptedInput::SetLeftStick({0, 0.8f});
    Frames(40);
    EXPECT_EQ(list->currentIndex, 0);
    // Up on the stick is up the list.
    ScriptedInput::SetLeftStick({0, 0.81f});
    Frame();
    // Up from the first item wraps to the last, index 2.
    EXPECT_EQ(list->currentIndex, 2);
}

TEST_F(MenuButtonTest, KeysIgnoreTheCooldownAndDoNotRestartIt) {
    // Four items let the index reach 3 without wrapping.
    MakeList(4);
    Frames(20);
    ScriptedInput::SetDpad({0, -1});
    Frame();
    ASSERT_EQ(list->currentIndex, 1);  // an axis move: the cooldown restarts
    ScriptedInput::SetDpad({0, 0});
    Frame();
    EXPECT_EQ(Press(KeyCode::DownArrow), 2) << "within the cooldown";
    Frames(17);  // 20 frames after the axis move, 19 after the key
    ScriptedInput::SetDpad({0, -1});
    // This frame is the 20th after the axis move (0.3125 s) but only the 18th after the key
    // (0.28125 s). A key press that restarted the cooldown would hold the move back.
    Frame();
    EXPECT_EQ(list->currentIndex, 3) << "the key did not restart the cooldown";
}

TEST_F(MenuButtonTest, TheCooldownRunsOnRealTime) {
    MakeList(3);
    // Game time stands still from here on, so a cooldown measured in it would never run out.
    engine::Time::SetTimeScale(0);
    Frames(20);
    ScriptedInput::SetLeftStick({0, -1});
    Frame();
    EXPECT_EQ(list->currentIndex, 1);
    Frames(20);
    EXPECT_EQ(list->currentIndex, 2);
}

TEST_F(MenuButtonTest, InitIgnoresAStickHeldFromBefore) {
    auto* go = GameObject::Create("menu");
    list = go->AddComponent<MenuButton>();
    go->AddComponent<ListOwner>()->list = list;
    items = MakeMenuItems(3, go->GetTransform());
    list->menuItems = Objects(items);
    // The stick is already down for 30 frames before Init, longer than a cooldown, so only what
    // Init does can keep the list at its first item.
    ScriptedInput::SetLeftStick({0, -1});
    Frames(30);
    list->Init();
    // Read before another frame runs, to tell the index left by Init from one changed by later
    // input.
    const int moved = list->currentIndex;
    Frame();
    Frame();
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(list->currentIndex, 0) << "silenced, then within the cooldown that Init started";
    Frames(18);  // 20 frames after Init: past the cooldown, still held
    EXPECT_EQ(list->currentIndex, 1);
}

TEST_F(MenuButtonTest, ConfirmCallsTheOwnersHandler) {
    MakeList(3);
    int confirmed = 0, confirmedIndex = -1;
    list->OnSelected = [&] {
        ++confirmed;
        // Reads the index inside the handler, which shows that the earlier move is already in
        // place when the handler runs.
        confirmedIndex = list->currentIndex;
    };
    Press(KeyCode::DownArrow);
    Press(KeyCode::Return);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(confirmedIndex, 1);
    Press(KeyCode::JoystickButton0);
    EXPECT_EQ(confirmed, 2);
    Frame();
    EXPECT_EQ(confirmed, 2) << "a held button confirms once";
}

TEST_F(MenuButtonTest, AHandlerMayInstallTheNextOwnersHandler) {
    MakeList(2);
    std::vector<std::string> calls;
    // The first handler hands the list over and then still uses what it captured.
    const std::string name(64, 'm');  // long enough to live on the heap
    list->OnSelected = [&calls, name, this] {
        // Replaces the handler while it is running. Unless the list runs a copy, this assignment
        // destroys the lambda with its captured name, and the next line reads freed memory.
        list->OnSelected = [&calls] { calls.push_back("second"); };
        calls.push_back(name.substr(0, 1));
    };
    Press(KeyCode::Return);
    Press(KeyCode::Return);
    EXPECT_EQ(calls, (std::vector<std::string>{"m", "second"}));
}

TEST_F(MenuButtonTest, ConfirmWithoutAHandlerOrItemsDoesNothing) {
    MakeList(2);
    // With no handler set, confirming must skip the call and leave the index alone.
    EXPECT_EQ(Press(KeyCode::Return), 0);

    auto* empty = GameObject::Create("empty")->AddComponent<MenuButton>();
    int confirmed = 0;
    empty->OnSelected = [&] { ++confirmed; };
    empty->Init();
    EXPECT_EQ(empty->currentIndex, 0);
    // With no items there is nothing to select, so Init leaves a null selection, and code that
    // reads it must allow for that.
    EXPECT_EQ(empty->currentSelection, nullptr);
    Frames(2);
    TapInput(KeyCode::Return);
    Frame();
    // This list has no ListOwner, so its input step is called by hand after the frame that
    // delivers the tap.
    empty->OnChange(false);
    EXPECT_EQ(confirmed, 0);
}

class MusicToggleTest : public MenuButtonTest {
protected:
    // Each call makes a new switch and points icon and settings at it, so a test with two switches
    // has to save the first pointer itself.
    void MakeSwitch() {
        auto* go = GameObject::Create("music");
        icon = go->AddComponent<engine::Image>();
        settings = go->AddComponent<Settings>();
        settings->musicButton = icon;
        settings->muteImage = &mute;
        settings->unmuteImage = &unmute;
    }
    // Settings holds pointers to these, so they live in the fixture for the whole test. The tests
    // compare their addresses, not their contents.
    engine::Sprite mute, unmute;
    engine::Image* icon = nullptr;
    Settings* settings = nullptr;
};

TEST_F(MusicToggleTest, MTogglesTheGlobalVolumeAndTheIcon) {
    // Made before the list, so that the frames run in MakeList also let the switch set its first
    // icon.
    MakeSwitch();
    MakeList(2);
    list->settings = settings;
    EXPECT_EQ(icon->GetSprite(), &unmute);

    // A volume between the two ends shows both halves of the toggle: anything audible goes to 0,
    // and the way back leads to 1, not to the earlier 0.5.
    engine::AudioListener::SetVolume(0.5f);
    Press(KeyCode::M);
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_EQ(icon->GetSprite(), &mute);
    Press(KeyCode::M);
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(icon->GetSprite(), &unmute);
    Press(KeyCode::JoystickButton6);
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    Frame();
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f) << "a held button toggles once";
    EXPECT_EQ(list->currentIndex, 0);
}

TEST_F(MusicToggleTest, SwitchShowsTheStateItFindsAndMWithoutItDoesNothing) {
    // Muted before the switch exists, so the icon has to come from the volume it finds.
    engine::AudioListener::SetVolume(0);
    MakeSwitch();
    Frame();
    EXPECT_EQ(icon->GetSprite(), &mute);

    // The list's settings pointer is left unset although a switch exists. A toggle would raise the
    // volume to 1, so a volume of 0 shows that M had no effect.
    MakeList(2);
    Press(KeyCode::M);
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_EQ(list->currentIndex, 0);
}

TEST_F(MusicToggleTest, EverySwitchSharesTheOneVolume) {
    MakeSwitch();
    Settings* first = settings;
    MakeSwitch();
    Frame();
    first->PlayPauseMusic();
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    // The second switch has not been used before, yet its first toggle unmutes: it goes by the
    // shared volume. Going by a state of its own, it would mute again.
    settings->PlayPauseMusic();
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
}
