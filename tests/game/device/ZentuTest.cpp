/*
 * Checks the input record of one Android gamepad kind and the device class that reads it. The
 * first group of tests builds records with WithButton and WithAxis and compares them byte by byte,
 * because the memory layout itself is the contract. The second group drives a virtual device: a
 * record is queued, a frame is run, and control values are read back through the pad or through
 * polled input. Those tests share the engine's device list and its notion of a current pad, so the
 * order in which devices are added, fed and removed matters.
 */
#include <cstring>
#include <string>

#include "engine/input/Gamepad.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/device/Zentu.hpp"
#include "game/device/ZentuStateController.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using OrbiqaSdk::Zentu;
using OrbiqaSdk::ZentuStateController;

namespace {

// Viewing the object as unsigned bytes is allowed by the aliasing rules, so the tests can inspect
// the exact memory without copying it.
const uint8_t* Bytes(const ZentuStateController& s) { return reinterpret_cast<const uint8_t*>(&s); }

// Describes a device that meets each condition of the matcher. Tests copy it and alter one
// property at a time, so this baseline must keep matching or the negative cases would prove
// nothing.
InputDeviceDescription ZentuDevice() {
    InputDeviceDescription d;
    d.interfaceName = "Android";
    d.product = "virtual-gamepad";
    d.capabilities = {{"vendorId", 0x1234}, {"productId", 0x5678}};
    return d;
}

}  // namespace

TEST(ZentuStateControllerTest, RecordShapeAndFormat) {
    // The size is 28 bytes of key bits plus 48 floats of 4 bytes: 28 + 192 = 220. That the button
    // count is also 220 is a coincidence; 220 bits need seven 32-bit words, which gives the axis
    // offset of 28.
    EXPECT_EQ(sizeof(ZentuStateController), 220u);
    EXPECT_EQ(ZentuStateController::MaxButtons, 220);
    EXPECT_EQ(ZentuStateController::MaxAxes, 48);
    EXPECT_EQ(ZentuStateController::kAxisOffset, 28);
    EXPECT_EQ(ZentuStateController::format, FourCC('A', 'G', 'C', ' '));
    ZentuStateController s;
    // ASSERT stops at the first wrong byte, so a bad record doesn't print up to 220 failures.
    for (size_t i = 0; i < sizeof s; ++i) ASSERT_EQ(Bytes(s)[i], 0) << "a fresh record is all zero, byte " << i;
}

TEST(ZentuStateControllerTest, WithButtonSetsOneBitOfTheKeyCodesWord) {
    struct Case {
        int code;
        size_t byte;
        uint8_t value;
    };
    // A code lives in word code / 32 at bit code % 32. With little-endian words that is byte code
    // / 8 with value 1 << (code % 8): code 109 gives byte 13 and 1 << 5 = 0x20.
    const Case cases[] = {
        {96, 12, 0x01},   // word 3, bit 0
        {19, 2, 0x08},    // word 0, bit 19
        {0, 0, 0x01},     // the first key code
        {109, 13, 0x20},  // word 3, bit 13
        {219, 27, 0x08},  // the last key code: word 6, bit 27
    };
    for (const Case& c : cases) {
        ZentuStateController s;
        s.WithButton(c.code, true);
        // Every byte is compared, not just the expected one, so a write that also touches a
        // neighbouring byte fails.
        for (size_t i = 0; i < sizeof s; ++i)
            EXPECT_EQ(Bytes(s)[i], i == c.byte ? c.value : 0) << "code " << c.code << ", byte " << i;
    }
}

TEST(ZentuStateControllerTest, WithButtonFalseClearsOnlyItsBit) {
    ZentuStateController s;
    // Codes 96 and 97 share a byte, 19 sits in another word and the axis lies behind the words.
    // Clearing 96 must leave all three alone, which a whole-word or whole-byte clear would not.
    s.WithButton(96, true).WithButton(97, true).WithButton(19, true).WithAxis(0, 0.25f);
    ZentuStateController expected;
    expected.WithButton(97, true).WithButton(19, true).WithAxis(0, 0.25f);
    s.WithButton(96, false);
    EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0);
    s.WithButton(96, false);  // clearing a clear bit changes nothing
    EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0);
}

TEST(ZentuStateControllerTest, WithAxisWritesTheFloatAtItsByte) {
    ZentuStateController s;
    // Axis 22 starts at 28 + 22 * 4 = 116 and fills bytes 116 to 119.
    s.WithAxis(22, 0.5f);
    float at116 = 0;
    // memcpy reads the float out of the byte view without breaking aliasing or alignment rules.
    std::memcpy(&at116, Bytes(s) + 116, 4);
    EXPECT_EQ(at116, 0.5f);
    for (size_t i = 0; i < sizeof s; ++i)
        if (i < 116 || i >= 120) {
            EXPECT_EQ(Bytes(s)[i], 0) << "byte " << i;
        }
    // 28 + 47 * 4 = 216, so this float fills bytes 216 to 219 and nothing follows it.
    s.WithAxis(47, -1.0f);  // the last axis ends the record
    float last = 0;
    std::memcpy(&last, Bytes(s) + 216, 4);
    EXPECT_EQ(last, -1.0f);
}

TEST(ZentuStateControllerTest, OutOfRangeArgumentsChangeNoByte) {
    LogCapture log;
    ZentuStateController s;
    // The record starts with some content, so an ignored call that wiped or reset it would show up
    // as well.
    s.WithButton(5, true).WithAxis(3, 0.75f);
    const ZentuStateController before = s;
    // 220-223 still fit the seven words but are no key codes of the device.
    for (int code : {220, 223, 224, 1000, -1, -32}) {
        // The negative codes matter separately: -32 / 32 is word -1, so testing only the upper
        // limit would write in front of the record.
        s.WithButton(code, true);
        EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0) << "code " << code;
    }
    for (int axis : {48, 49, 1000, -1}) {
        s.WithAxis(axis, 1.0f);
        EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0) << "axis " << axis;
    }
    // A refused argument is not silent: the warning names the value and the accepted range.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Zentu: key code 220 is outside 0-219, ignored"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Zentu: axis 48 is outside 0-47, ignored"));
}

// Runs each test in a started engine with the Zentu layout set up. A failed ASSERT in SetUp makes
// GoogleTest skip the test body, so no test runs against a missing layout.
class ZentuTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(Zentu::Initialize());
    }

    // Queuing alone does not change the pad's values; the frame that follows processes the event.
    // Each record replaces the whole state, so a button absent from the next record counts as
    // released.
    Gamepad* Send(Gamepad* pad, const ZentuStateController& s) {
        EXPECT_TRUE(InputSystem::QueueStateEvent(pad, s));
        Frame();
        return pad;
    }
};

// The interface, product, vendor and product id must all fit. A device that fails one of them is
// still usable, because it falls back to the general "Gamepad" layout.
TEST_F(ZentuTest, MatcherAcceptsOnlyTheDedicatedDevice) {
    const InputDeviceMatcher m = Zentu::Matcher();
    EXPECT_TRUE(m.Matches(ZentuDevice()));
    auto d = ZentuDevice();
    d.product = "Orbiqa virtual-gamepad 2";  // the product is a pattern, found anywhere
    EXPECT_TRUE(m.Matches(d));

    auto wrongInterface = ZentuDevice();
    wrongInterface.interfaceName = "SDL";
    auto wrongProduct = ZentuDevice();
    wrongProduct.product = "gamepad";
    auto wrongVendor = ZentuDevice();
    wrongVendor.capabilities["vendorId"] = 0x1235;
    auto wrongProductId = ZentuDevice();
    // 0x5678 is 22136, so this id is off by one, as the vendor id above is.
    wrongProductId.capabilities["productId"] = 22137;
    auto noIds = ZentuDevice();
    // Missing ids must count as a mismatch rather than as a condition to skip.
    noIds.capabilities.clear();
    for (const auto& other : {wrongInterface, wrongProduct, wrongVendor, wrongProductId, noIds}) {
        EXPECT_FALSE(m.Matches(other));
        EXPECT_EQ(InputSystem::MatchLayout(other), "Gamepad");
    }
    EXPECT_EQ(InputSystem::MatchLayout(ZentuDevice()), "Zentu");
}

// Follows the current Zentu through adding, input and removal. It is tracked apart from
// Gamepad::Current(), which also follows pads of other kinds.
TEST_F(ZentuTest, MatchingDeviceComesUpAsZentuAndBecomesCurrent) {
    Gamepad* pad = InputSystem::AddDevice(ZentuDevice());
    auto* zentu = dynamic_cast<Zentu*>(pad);
    ASSERT_NE(zentu, nullptr);
    EXPECT_EQ(pad->LayoutName(), "Zentu");
    EXPECT_EQ(pad->StateFormat(), ZentuStateController::format);
    EXPECT_EQ(pad->State().size(), 220u);
    EXPECT_EQ(Zentu::Current(), zentu);

    InputDeviceDescription sdl;
    sdl.interfaceName = "SDL";
    Gamepad* plain = InputSystem::AddDevice(sdl);
    EXPECT_EQ(dynamic_cast<Zentu*>(plain), nullptr);
    EXPECT_EQ(Gamepad::Current(), plain);
    EXPECT_EQ(Zentu::Current(), zentu) << "another kind of pad does not change the current Zentu";

    auto* second = dynamic_cast<Zentu*>(InputSystem::AddDevice(ZentuDevice()));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Zentu::Current(), second);
    // The first pad has to become current again here, otherwise the removal of the second one
    // below would not be the removal of a device that is not current.
    Send(zentu, ZentuStateController().WithButton(96, true));
    EXPECT_EQ(Zentu::Current(), zentu) << "input makes a device current";

    InputSystem::RemoveDevice(second);
    EXPECT_EQ(Zentu::Current(), zentu) << "removing a device that is not current";
    InputSystem::RemoveDevice(plain);
    EXPECT_EQ(Zentu::Current(), zentu);
    // By now the second Zentu is gone too, so there is no device left to be current and the
    // pointer must not keep the removed one.
    InputSystem::RemoveDevice(zentu);
    EXPECT_EQ(Zentu::Current(), nullptr);
}

TEST_F(ZentuTest, ButtonsReadTheirKeyCodesWithTheirLabels) {
    Gamepad* pad = InputSystem::AddDevice(ZentuDevice());
    struct Case {
        GamepadControl control;
        int code;
        const char* label;
    };
    // The labels don't follow the usual positions: the south button, code 96, is shown as "B" and
    // the east one, code 97, as "A". Controls without a label of their own give an empty string.
    const Case cases[] = {
        {GamepadControl::ButtonSouth, 96, "B"},      {GamepadControl::ButtonEast, 97, "A"},
        {GamepadControl::ButtonNorth, 99, "X"},      {GamepadControl::ButtonWest, 100, "Y"},
        {GamepadControl::LeftShoulder, 102, "L1"},   {GamepadControl::RightShoulder, 103, "R1"},
        {GamepadControl::LeftStickPress, 106, "L3"}, {GamepadControl::RightStickPress, 107, "R3"},
        {GamepadControl::Start, 108, ""},            {GamepadControl::Select, 109, ""},
        {GamepadControl::DpadUp, 19, ""},            {GamepadControl::DpadDown, 20, ""},
        {GamepadControl::DpadLeft, 21, ""},          {GamepadControl::DpadRight, 22, ""},
    };
    for (const Case& c : cases) {
        Send(pad, ZentuStateController().WithButton(c.code, true));
        // Each press is checked against every control in the table, so two controls reading one
        // code, or a pair swapped by mistake, fail here.
        for (const Case& other : cases)
            EXPECT_EQ(pad->Value(other.control), other.code == c.code ? 1.0f : 0.0f)
                << GamepadControlPath(other.control) << " with key code " << c.code;
        EXPECT_EQ(pad->DisplayName(c.control), c.label) << GamepadControlPath(c.control);
    }
    // Key code 98 (between the face buttons) is no control.
    Send(pad, ZentuStateController().WithButton(98, true));
    for (const Case& c : cases) EXPECT_EQ(pad->Value(c.control), 0.0f) << GamepadControlPath(c.control);
}

TEST_F(ZentuTest, SticksAndTriggersReadTheAndroidAxes) {
    Gamepad* pad = InputSystem::AddDevice(ZentuDevice());
    // Android reports the left stick pushed down as (0, 1).
    Send(pad, ZentuStateController().WithAxis(ZentuStateController::AXIS_Y, 1.0f));
    // The Y axis is inverted on the way in: a raw 1.0 becomes -1.0 on LeftStickY, and only the
    // down half reports a value.
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickDown), 1.0f);
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickUp), 0.0f);
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickY), -1.0f);

    // Sets several axes to distinct values in one record, so a control wired to the wrong axis
    // shows up. The right stick comes from Z and RZ; RX and RY hold 0.9 to prove they are ignored.
    ZentuStateController s;
    s.WithAxis(ZentuStateController::AXIS_X, -0.5f)
        .WithAxis(ZentuStateController::AXIS_Y, -0.75f)  // pushed up
        .WithAxis(ZentuStateController::AXIS_Z, 0.25f)
        .WithAxis(ZentuStateController::AXIS_RX, 0.9f)  // not read
        .WithAxis(ZentuStateController::AXIS_RY, 0.9f)  // not read
        .WithAxis(ZentuStateController::AXIS_RZ, 0.5f)  // pushed down
        .WithAxis(ZentuStateController::AXIS_GAS, 0.5f)
        .WithAxis(ZentuStateController::AXIS_BRAKE, 1.5f);  // beyond the range: clamped
    Send(pad, s);
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickX), -0.5f);
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickY), 0.75f);
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickUp), 0.75f);
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickDown), 0.0f);
    // Half-direction controls report a positive amount: X at -0.5 reads as 0.5 to the left.
    EXPECT_EQ(pad->Value(GamepadControl::LeftStickLeft), 0.5f);
    EXPECT_EQ(pad->Value(GamepadControl::RightStickX), 0.25f);
    EXPECT_EQ(pad->Value(GamepadControl::RightStickY), -0.5f);
    EXPECT_EQ(pad->Value(GamepadControl::RightStickDown), 0.5f);
    EXPECT_EQ(pad->Value(GamepadControl::RightStickUp), 0.0f);
    EXPECT_EQ(pad->Value(GamepadControl::RightTrigger), 0.5f);
    EXPECT_EQ(pad->Value(GamepadControl::LeftTrigger), 1.0f);
    // The trigger labels are a single space, not the empty string that Start and Select give.
    EXPECT_EQ(pad->DisplayName(GamepadControl::RightTrigger), " ");
    EXPECT_EQ(pad->DisplayName(GamepadControl::LeftTrigger), " ");
    // The hat does not move the d-pad in the layout's own variants.
    Send(pad, ZentuStateController().WithAxis(ZentuStateController::AXIS_HAT_Y, -1.0f));
    // A hat value of -1 on Y means up in the DpadAxes variant, so this would read 1 if the wrong
    // variant were active.
    EXPECT_EQ(pad->Value(GamepadControl::DpadUp), 0.0f);
}

TEST_F(ZentuTest, ServesPolledInputLikeAnyGamepad) {
    Gamepad* pad = InputSystem::AddDevice(ZentuDevice());
    Send(pad, ZentuStateController().WithButton(96, true).WithAxis(ZentuStateController::AXIS_Y, 1.0f));
    // GetKeyDown reports the press only in the frame where it happens, so it has to be read right
    // after the one frame run by Send.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f) << "a stick pushed down reads down";
    // This record omits button 96 and the stick, which is what releases button 0.
    Send(pad, ZentuStateController().WithButton(21, true));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton0));
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f) << "the d-pad's left key";
}

TEST_F(ZentuTest, DpadAxesVariantReadsTheHat) {
    engine::InputControlLayout layout = Zentu::Layout();
    layout.SetVariants("Gamepad;DpadAxes");
    // The changed layout must be registered before the device is added, so that the pad is set up
    // with the hat as its d-pad.
    ASSERT_TRUE(InputSystem::RegisterLayout<Zentu>(layout, Zentu::Matcher()));
    Gamepad* pad = InputSystem::AddDevice(ZentuDevice());
    struct Case {
        float hatX, hatY;
        float up, down, left, right;
    };
    // Columns are hat X and Y, then the expected up, down, left and right. A Y of 2 gives 0 in all
    // four directions, unlike the brake trigger, where 1.5 is clamped to 1.
    const Case cases[] = {
        {0, -1, 1, 0, 0, 0},  {0, 1, 0, 1, 0, 0}, {-1, 0, 0, 0, 1, 0},
        {1, 0, 0, 0, 0, 1},   {0, 2, 0, 0, 0, 0},  // outside the range: the constant 0
    };
    for (const Case& c : cases) {
        ZentuStateController s;
        s.WithButton(19, true);  // the key bits do not count in this variant
        s.WithAxis(ZentuStateController::AXIS_HAT_X, c.hatX).WithAxis(ZentuStateController::AXIS_HAT_Y, c.hatY);
        Send(pad, s);
        // If the set key bit 19 still counted, up would read 1 in every row.
        EXPECT_EQ(pad->Value(GamepadControl::DpadUp), c.up) << c.hatX << "," << c.hatY;
        EXPECT_EQ(pad->Value(GamepadControl::DpadDown), c.down) << c.hatX << "," << c.hatY;
        EXPECT_EQ(pad->Value(GamepadControl::DpadLeft), c.left) << c.hatX << "," << c.hatY;
        EXPECT_EQ(pad->Value(GamepadControl::DpadRight), c.right) << c.hatX << "," << c.hatY;
    }
    EXPECT_EQ(pad->Value(GamepadControl::ButtonSouth), 0.0f);
    Send(pad, ZentuStateController().WithButton(96, true));
    EXPECT_EQ(pad->Value(GamepadControl::ButtonSouth), 1.0f) << "the buttons stay";
}
