#include "game/device/Zentu.hpp"

#include "engine/input/InputSystem.hpp"
#include "game/device/ZentuStateController.hpp"

namespace OrbiqaSdk {
namespace {
using engine::InputControlItem;

constexpr int A = ZentuStateController::kAxisOffset;
constexpr int AxisByte(int axis) { return A + 4 * axis; }

// Android reports a stick pushed down as positive y: y, up and down are turned round.
constexpr const char* INVERT = "invert";
constexpr const char* UP = "invert,clamp=1,clampMin=-1.0,clampMax=0.0";
constexpr const char* DOWN = "invert=false,clamp=1,clampMin=0,clampMax=1.0";
constexpr const char* TRIGGER = "clamp=1,clampMin=0,clampMax=1.0";
// The hat reports up and left as -1.
constexpr const char* HAT_NEGATIVE = "clamp=3,clampConstant=0,clampMin=-1,clampMax=0,invert";
constexpr const char* HAT_POSITIVE = "clamp=3,clampConstant=0,clampMin=0,clampMax=1";

// At process start, before the first scene loads.
[[maybe_unused]] const bool registered = Zentu::Initialize();
}  // namespace

engine::InputControlLayout Zentu::Layout() {
    engine::InputControlLayout l(LAYOUT_NAME, ZentuStateController::format, sizeof(ZentuStateController));
    l.SetVariants("Gamepad;DpadButtons");
    // Buttons: the bit number is the Android key code. The face labels are those of a
    // pad with B at the bottom, A on the right, X at the top and Y on the left.
    l.AddControl({"buttonSouth", 0, 96, 1, "BIT", "Gamepad", "", "B"});
    l.AddControl({"buttonEast", 0, 97, 1, "BIT", "Gamepad", "", "A"});
    l.AddControl({"buttonNorth", 0, 99, 1, "BIT", "Gamepad", "", "X"});
    l.AddControl({"buttonWest", 0, 100, 1, "BIT", "Gamepad", "", "Y"});
    l.AddControl({"leftShoulder", 0, 102, 1, "BIT", "Gamepad", "", "L1"});
    l.AddControl({"rightShoulder", 0, 103, 1, "BIT", "Gamepad", "", "R1"});
    l.AddControl({"leftStickPress", 0, 106, 1, "BIT", "Gamepad", "", "L3"});
    l.AddControl({"rightStickPress", 0, 107, 1, "BIT", "Gamepad", "", "R3"});
    l.AddControl({"start", 0, 108, 1, "BIT", "Gamepad", "", ""});
    l.AddControl({"select", 0, 109, 1, "BIT", "Gamepad", "", ""});
    l.AddControl({"dpad", 0, 19, 4, "BIT", "DpadButtons", "", ""});
    l.AddControl({"dpad/up", -1, 19, 1, "BIT", "DpadButtons", "", ""});
    l.AddControl({"dpad/down", -1, 20, 1, "BIT", "DpadButtons", "", ""});
    l.AddControl({"dpad/left", -1, 21, 1, "BIT", "DpadButtons", "", ""});
    l.AddControl({"dpad/right", -1, 22, 1, "BIT", "DpadButtons", "", ""});

    // Axes.
    l.AddControl({"leftStick", AxisByte(ZentuStateController::AXIS_X), 0, 64, "VEC2", "Gamepad", "", ""});
    l.AddControl({"leftStick/y", -1, -1, 0, "", "Gamepad", INVERT, ""});
    l.AddControl({"leftStick/up", -1, -1, 0, "", "Gamepad", UP, ""});
    l.AddControl({"leftStick/down", -1, -1, 0, "", "Gamepad", DOWN, ""});
    // Z, Rx, Ry, Rz: x is Z, y is Rz.
    l.AddControl({"rightStick", AxisByte(ZentuStateController::AXIS_Z), 0, 128, "VEC2", "Gamepad", "", ""});
    l.AddControl({"rightStick/x", 0, 0, 32, "FLT", "Gamepad", "", ""});
    l.AddControl({"rightStick/y", 12, 0, 32, "FLT", "Gamepad", INVERT, ""});
    l.AddControl({"rightStick/up", 12, 0, 32, "FLT", "Gamepad", UP, ""});
    l.AddControl({"rightStick/down", 12, 0, 32, "FLT", "Gamepad", DOWN, ""});
    l.AddControl({"rightTrigger", AxisByte(ZentuStateController::AXIS_GAS), 0, 32, "FLT", "Gamepad", TRIGGER, " "});
    l.AddControl({"leftTrigger", AxisByte(ZentuStateController::AXIS_BRAKE), 0, 32, "FLT", "Gamepad", TRIGGER, " "});
    // Only for a device set up with the "DpadAxes" variant: the d-pad from the hat.
    l.AddControl({"dpad", AxisByte(ZentuStateController::AXIS_HAT_X), 0, 64, "VEC2", "DpadAxes", "", ""});
    l.AddControl({"dpad/left", 0, 0, 32, "FLT", "DpadAxes", HAT_NEGATIVE, ""});
    l.AddControl({"dpad/right", 0, 0, 32, "FLT", "DpadAxes", HAT_POSITIVE, ""});
    l.AddControl({"dpad/up", 4, 0, 32, "FLT", "DpadAxes", HAT_NEGATIVE, ""});
    l.AddControl({"dpad/down", 4, 0, 32, "FLT", "DpadAxes", HAT_POSITIVE, ""});
    return l;
}

engine::InputDeviceMatcher Zentu::Matcher() {
    return engine::InputDeviceMatcher()
        .WithInterface("Android")
        .WithProduct("virtual-gamepad")
        .WithCapability("vendorId", 0x1234)
        .WithCapability("productId", 0x5678);
}

bool Zentu::Initialize() { return engine::InputSystem::RegisterLayout<Zentu>(Layout(), Matcher()); }

void Zentu::FinishSetup() { Gamepad::FinishSetup(); }

void Zentu::MakeCurrent() {
    Gamepad::MakeCurrent();
    current_ = this;
}

void Zentu::OnRemoved() {
    Gamepad::OnRemoved();
    if (current_ == this) current_ = nullptr;
}

}  // namespace OrbiqaSdk
