/*
 * Checks the way from a device description to control values. A registered layout pairs a device
 * class with a matcher and says where each control lies in the raw state record; AddDevice picks
 * the class by the matcher, and QueueStateEvent hands over records that take effect in the next
 * frame. TestPad and its state record stand in for a device with its own bit and axis order. The
 * offsets in TestLayout are tied to the fields of TestPadState, so the two must change together.
 */
#include <cstring>
#include <string>

#include "engine/input/Gamepad.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

// A device that reports keys as bits and axes as floats, with the stick's y pointing
// down and the d-pad either as bits or as hat axes.
struct TestPadState {
    // Being static, the tag takes no room in the record; the layout is built with the same tag,
    // and a record of another format is refused.
    static constexpr uint32_t FORMAT = FourCC('T', 'P', 'A', 'D');
    // Buttons fill bytes 0 to 7, so axis[i] starts at byte 8 + 4 * i: axis[2] at 16 and axis[4] at
    // 24.
    uint32_t buttons[2] = {0, 0};
    float axis[6] = {0, 0, 0, 0, 0, 0};

    // The code counts bits across both words and must lie in 0 to 63: code 33 gives word 33 / 32 =
    // 1 and bit 33 % 32 = 1. Returning the record lets calls be chained.
    TestPadState& WithButton(int code, bool value) {
        if (value) {
            buttons[code / 32] |= 1u << (code % 32);
        } else {
            buttons[code / 32] &= ~(1u << (code % 32));
        }
        return *this;
    }
};
// Two words and six floats make 8 + 24 = 32 bytes; padding or a new field would shift the offsets
// the layout relies on.
static_assert(sizeof(TestPadState) == 32);

// The counters are global because InputSystem creates and removes the devices; SetUp clears them,
// or counts would carry over between tests.
int created = 0;
int removed = 0;
struct TestPad : Gamepad {
    // Separate from Gamepad::Current, so a pad of another class can become current there while
    // this one keeps its value.
    static inline TestPad* current = nullptr;
    void FinishSetup() override { ++created; }
    void MakeCurrent() override {
        Gamepad::MakeCurrent();
        current = this;
    }
    void OnRemoved() override {
        Gamepad::OnRemoved();
        ++removed;
        // Another TestPad may have become current since, and its entry must survive the removal of
        // this one.
        if (current == this) current = nullptr;
    }
};

// Each control gives its name, byte offset, first bit, size in bits, format, variant, processors
// and display name. An entry counts only if its variant is among those passed in, which is how two
// dpad entries can share one layout: "Gamepad;DpadButtons" takes the bits and "Gamepad;DpadAxes"
// the floats.
InputControlLayout TestLayout(const std::string& variants) {
    InputControlLayout l("TestPad", TestPadState::FORMAT, sizeof(TestPadState));
    l.SetVariants(variants);
    // Bit 33 is counted from byte 0 and so falls in the second word, matching WithButton(33).
    l.AddControl({"buttonSouth", 0, 33, 1, "BIT", "Gamepad", "", "B"});
    l.AddControl({"buttonEast", 0, 34, 1, "BIT", "Gamepad", "", "A"});
    l.AddControl({"start", 0, 40, 1, "BIT", "Gamepad", "", ""});
    // Sixty-four bits from byte 8 are two floats, axis[0] for x and axis[1] for y.
    l.AddControl({"leftStick", 8, 0, 64, "VEC2", "Gamepad", "", ""});
    // With -1 for the place and no format, the entry keeps where the stick's y already lies and
    // only adds the inversion.
    l.AddControl({"leftStick/y", -1, -1, 0, "", "Gamepad", "invert", ""});
    // The raw value is limited to -1..0 and then inverted: raw -1 gives 1, while raw 1 becomes 0
    // and stays 0.
    l.AddControl({"leftStick/up", -1, -1, 0, "", "Gamepad", "invert,clamp=1,clampMin=-1.0,clampMax=0.0", ""});
    // Down is already positive in the raw record, so inversion is switched off here: raw 1 gives
    // 1, and raw -1 is limited to 0.
    l.AddControl({"leftStick/down", -1, -1, 0, "", "Gamepad", "invert=false,clamp=1,clampMin=0,clampMax=1.0", ""});
    l.AddControl({"rightTrigger", 24, 0, 32, "FLT", "Gamepad", "clamp=1,clampMin=0,clampMax=1.0", " "});
    // Four bits from bit 3 on, up being the first.
    l.AddControl({"dpad", 0, 3, 4, "BIT", "DpadButtons", "", ""});
    l.AddControl({"dpad", 16, 0, 64, "VEC2", "DpadAxes", "", ""});
    // The offset counts from the parent: 16 + 4 = byte 20, which is axis[3]. This clamp replaces a
    // value outside the range by the constant instead of moving it to the nearest limit. Raw -1
    // lies inside and inverts to 1; raw 1 lies outside and gives 0.
    l.AddControl({"dpad/up", 4, 0, 32, "FLT", "DpadAxes", "clamp=3,clampConstant=0,clampMin=-1,clampMax=0,invert", ""});
    // Reads the same float as up, but accepts 0..1, so the two directions cannot both be pressed.
    l.AddControl({"dpad/down", 4, 0, 32, "FLT", "DpadAxes", "clamp=3,clampConstant=0,clampMin=0,clampMax=1", ""});
    return l;
}

InputDeviceMatcher TestMatcher() {
    return InputDeviceMatcher().WithInterface("Android").WithProduct("virtual-gamepad").WithCapability("vendorId", 0x1234).WithCapability(
        "productId", 0x5678);
}

// Meets each criterion of TestMatcher; tests change one field at a time to see which of them
// decides.
InputDeviceDescription Matching() {
    InputDeviceDescription d;
    d.interfaceName = "Android";
    d.product = "virtual-gamepad";
    d.capabilities = {{"vendorId", 0x1234}, {"productId", 0x5678}};
    return d;
}

}  // namespace

class InputDeviceLayerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        created = removed = 0;
        TestPad::current = nullptr;
    }
};

TEST_F(InputDeviceLayerTest, MatcherNeedsEveryCriterion) {
    const auto m = TestMatcher();
    EXPECT_TRUE(m.Matches(Matching()));
    auto d = Matching();
    d.capabilities["productId"] = 0x5679;
    EXPECT_FALSE(m.Matches(d));
    d = Matching();
    d.interfaceName = "SDL";
    EXPECT_FALSE(m.Matches(d));
    d = Matching();
    d.product = "Acme virtual-gamepad v2";  // a pattern, found anywhere
    EXPECT_TRUE(m.Matches(d));
    EXPECT_FALSE(InputDeviceMatcher().Matches(Matching())) << "an empty matcher matches nothing";
    EXPECT_FALSE(InputDeviceMatcher().WithProduct("(virtual").Matches(Matching())) << "a malformed pattern";
    EXPECT_TRUE(InputDeviceMatcher().WithProduct("^VIRTUAL-GAMEPAD$").Matches(Matching())) << "case-insensitive";
}

TEST_F(InputDeviceLayerTest, MatchingDeviceGetsTheRegisteredClass) {
    ASSERT_TRUE(InputSystem::RegisterLayout<TestPad>(TestLayout("Gamepad;DpadButtons"), TestMatcher()));
    Gamepad* pad = InputSystem::AddDevice(Matching());
    EXPECT_NE(dynamic_cast<TestPad*>(pad), nullptr);
    EXPECT_EQ(pad->LayoutName(), "TestPad");
    EXPECT_EQ(created, 1);
    EXPECT_EQ(TestPad::current, pad);
    EXPECT_EQ(pad->DisplayName(GamepadControl::ButtonSouth), "B");

    InputDeviceDescription other;
    other.interfaceName = "SDL";
    other.product = "Some Pad";
    // No matcher fits this description, so the device falls back to the plain Gamepad class and
    // layout.
    Gamepad* plain = InputSystem::AddDevice(other);
    EXPECT_EQ(dynamic_cast<TestPad*>(plain), nullptr);
    EXPECT_EQ(plain->LayoutName(), "Gamepad");
    EXPECT_EQ(Gamepad::Current(), plain);
    EXPECT_EQ(TestPad::current, pad);

    // Removing a device that is not current leaves current alone.
    InputSystem::RemoveDevice(plain);
    EXPECT_EQ(TestPad::current, pad);
    InputSystem::RemoveDevice(pad);
    EXPECT_EQ(TestPad::current, nullptr);
    // Only TestPad counts removals, so taking away the plain pad adds nothing.
    EXPECT_EQ(removed, 1);
}

TEST_F(InputDeviceLayerTest, ControlsReadTheRawRecord) {
    ASSERT_TRUE(InputSystem::RegisterLayout<TestPad>(TestLayout("Gamepad;DpadButtons"), TestMatcher()));
    Gamepad* pad = InputSystem::AddDevice(Matching());
    TestPadState s;
    // Bit 33 is buttonSouth and bit 3 the d-pad's up.
    s.WithButton(33, true).WithButton(3, true);
    s.axis[0] = 0.25f;
    s.axis[1] = 1.0f;  // the device reports a stick pushed down as positive y
    s.axis[4] = 0.5f;  // byte 24: the trigger
    ASSERT_TRUE(InputSystem::QueueStateEvent(pad, s));
    EXPECT_EQ(pad->Value(GamepadControl::ButtonSouth), 0.0f) << "queued states apply in the next update";
    Frame();
    EXPECT_EQ(pad->Value(GamepadControl::ButtonSouth), 1.0f);
    EXPECT_EQ(pad->Value(GamepadControl::ButtonEast), 0.0f);
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickX), 0.25f);
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickY), -1.0f);
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickDown), 1.0f);
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickUp), 0.0f);
    EXPECT_EQ(pad->Value(GamepadControl::RightTrigger), 0.5f);
    EXPECT_EQ(pad->Value(GamepadControl::DpadUp), 1.0f) << "bit 3 is the first d-pad bit";
    EXPECT_EQ(pad->Value(GamepadControl::DpadDown), 0.0f);
    // The polled input sees it like any other pad.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f) << "the d-pad's up beats the stick";

    // With the d-pad released the stick alone decides: raw -1 is up for this device and reads as
    // +1 after the inversion.
    s.WithButton(33, false).WithButton(3, false);
    s.axis[1] = -1.0f;
    InputSystem::QueueStateEvent(pad, s);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton0));
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickUp), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
}

TEST_F(InputDeviceLayerTest, VariantsChooseTheDpadSource) {
    ASSERT_TRUE(InputSystem::RegisterLayout<TestPad>(TestLayout("Gamepad;DpadAxes"), TestMatcher()));
    Gamepad* pad = InputSystem::AddDevice(Matching());
    TestPadState s;
    s.WithButton(3, true);  // ignored in this variant
    s.axis[3] = -1.0f;      // byte 20: the hat's y, up negative
    InputSystem::QueueStateEvent(pad, s);
    Frame();
    EXPECT_EQ(pad->Value(GamepadControl::DpadUp), 1.0f);
    // Raw -1 is outside down's range of 0..1, so the constant 0 is used.
    EXPECT_EQ(pad->Value(GamepadControl::DpadDown), 0.0f);
    s.axis[3] = 2.0f;  // outside the range: the constant
    InputSystem::QueueStateEvent(pad, s);
    Frame();
    // Moving 2 to the nearest limit would give 1 and press down; the constant keeps it at rest.
    EXPECT_EQ(pad->Value(GamepadControl::DpadDown), 0.0f);
}

TEST_F(InputDeviceLayerTest, WrongRecordsAndBrokenLayoutsAreRefused) {
    ASSERT_TRUE(InputSystem::RegisterLayout<TestPad>(TestLayout("Gamepad"), TestMatcher()));
    Gamepad* pad = InputSystem::AddDevice(Matching());
    GamepadState wrong;
    EXPECT_FALSE(InputSystem::QueueStateEvent(pad, wrong));
    EXPECT_TRUE(log.Contains("Input state of the wrong format or size for device virtual-gamepad ignored"));

    InputControlLayout broken("Broken", FourCC('B', 'R', 'K', ' '), 8);
    // The record has 8 bytes, numbered 0 to 7, so an offset of 8 is the first place beyond it.
    broken.AddControl({"buttonSouth", 8, 0, 1, "BIT", "", "", ""});
    broken.AddControl({"noSuchControl", 0, 0, 1, "BIT", "", "", ""});
    EXPECT_FALSE(InputSystem::RegisterLayout<TestPad>(broken, TestMatcher()));
    // Both faults are logged, so checking goes on after the first one, and nothing of the layout
    // is registered.
    EXPECT_TRUE(log.Contains("Input layout error: Broken: buttonSouth: outside the state record"));
    EXPECT_TRUE(log.Contains("Input layout error: Broken: unknown control \"noSuchControl\""));
    EXPECT_FALSE(InputSystem::HasLayout("Broken"));
}

TEST_F(InputDeviceLayerTest, ResetForgetsLayoutsAndDevices) {
    ASSERT_TRUE(InputSystem::RegisterLayout<TestPad>(TestLayout("Gamepad"), TestMatcher()));
    InputSystem::AddDevice(Matching());
    Application::Reset();
    EXPECT_FALSE(InputSystem::HasLayout("TestPad"));
    EXPECT_TRUE(InputSystem::Gamepads().empty());
}

TEST_F(InputDeviceLayerTest, StateRecordsApplyInOrderIntoTheDevicesOwnStorage) {
    InputDeviceDescription d;
    d.interfaceName = "SDL";
    Gamepad* pad = InputSystem::AddDevice(d);
    // Kept to compare after each frame: a changed address would mean that the state had moved to a
    // new buffer.
    const uint8_t* storage = pad->State().data();
    // A stick moving every frame, and two records queued within one frame.
    for (int i = 1; i <= 4; ++i) {
        GamepadState s;
        s.leftStickX = 0.1f * static_cast<float>(i);
        ASSERT_TRUE(InputSystem::QueueStateEvent(pad, s));
        // In the last round 0.4 and then -0.5 are queued for one frame; the later record has to
        // win.
        if (i == 4) {
            s.leftStickX = -0.5f;
            ASSERT_TRUE(InputSystem::QueueStateEvent(pad, s));
        }
        Frame();
        // The device gives the stick as recorded, so 0.1 is visible here although the polled axes
        // treat it as rest.
        EXPECT_FLOAT_EQ(pad->LeftStick().x, i == 4 ? -0.5f : 0.1f * static_cast<float>(i));
        // No fresh buffer per record: a steady stream of records allocates nothing.
        EXPECT_EQ(pad->State().data(), storage);
    }
}
