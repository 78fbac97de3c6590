/*
 * Turns the values of on-screen controls into state records of one shared virtual pad. Send finds
 * or adds the pad, changes only the fields of its own control in the kept GamepadState and queues
 * the whole record, so a stick and a button held together do not cancel each other. The pad takes
 * on the values once InputSystem::Update applies the queue.
 */
#include "engine/input/OnScreenControl.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/InputSystem.hpp"

namespace engine {
namespace {

struct Virtual {
    Gamepad* pad = nullptr;
    GamepadState state;
};

Virtual& V() {
    static Virtual v;
    return v;
}

// The connected virtual pad, known by its interface: after the input system's reset
// another pad may live where the old one was, so a kept pointer proves nothing.
Gamepad* Connected() {
    for (Gamepad* g : InputSystem::Gamepads())
        if (g->Description().interfaceName == OnScreenControl::DEVICE_INTERFACE) return g;
    return nullptr;
}

// The virtual pad, made on first use and again after the input system's reset.
Gamepad* Pad() {
    auto& v = V();
    if (Gamepad* g = Connected()) {
        v.pad = g;
        return g;
    }
    InputDeviceDescription d;
    d.interfaceName = OnScreenControl::DEVICE_INTERFACE;
    d.product = "On-screen Gamepad";
    v.pad = InputSystem::AddDevice(d);
    // A new pad starts at rest; values kept from an earlier one would otherwise go out with its
    // first record.
    v.state = GamepadState{};
    return v.pad;
}

int ButtonBit(const std::string& control) {
    // The position in the list is the bit number in the state, so the order matters: "buttonWest"
    // gives 2.
    static const char* const names[] = {"buttonSouth", "buttonEast",   "buttonWest",     "buttonNorth",    "leftShoulder",
                                        "rightShoulder", "select", "start", "leftStickPress", "rightStickPress"};
    for (int i = 0; i < 10; ++i)
        if (control == names[i]) return i;
    return -1;
}

}  // namespace

Gamepad* OnScreenControl::Device() { return Connected(); }

bool OnScreenControl::SendValueToControl(Vector2 value) { return Send(value, true); }
bool OnScreenControl::SendValueToControl(float value) { return Send({value, 0}, false); }
// Zero centres a stick and releases a trigger, button or d-pad alike, so one value serves every
// control.
void OnScreenControl::SentDefaultValueToControl() { Send({}, true); }

bool OnScreenControl::Send(Vector2 value, bool isVector) {
    const std::string path = ControlPathInternal();
    const std::string prefix = "<Gamepad>/";
    if (path.rfind(prefix, 0) != 0) {
        if (!sent_) Log::Error("On-screen control " + GetGameObject()->Name() + ": no gamepad control at \"" + path + "\"");
        sent_ = true;
        return false;
    }
    const std::string control = path.substr(prefix.size());
    Gamepad* pad = Pad();
    GamepadState& s = V().state;
    // Each axis is limited on its own: {1.5, -0.2} becomes {1, -0.2}.
    const float x = Mathf::Clamp(value.x, -1, 1);
    const float y = Mathf::Clamp(value.y, -1, 1);
    if (control == "leftStick") {
        s.leftStickX = x;
        s.leftStickY = isVector ? y : 0;
    } else if (control == "rightStick") {
        s.rightStickX = x;
        s.rightStickY = isVector ? y : 0;
    } else if (control == "dpad") {
        // Half way counts as pressed: {0.7, 0.3} sets right only, {0.5, 0.5} right and up.
        // Directions no longer held are cleared in the same step.
        s.WithBit(GamepadState::DPAD_RIGHT_BIT, x >= 0.5f)
            .WithBit(GamepadState::DPAD_LEFT_BIT, x <= -0.5f)
            .WithBit(GamepadState::DPAD_UP_BIT, y >= 0.5f)
            .WithBit(GamepadState::DPAD_DOWN_BIT, y <= -0.5f);
    } else if (control == "leftTrigger") {
        s.leftTrigger = Mathf::Clamp01(value.x);
    } else if (control == "rightTrigger") {
        s.rightTrigger = Mathf::Clamp01(value.x);
    } else if (const int bit = ButtonBit(control); bit >= 0) {
        // The length decides, so a float of -0.6 presses the button too.
        s.WithBit(bit, value.Magnitude() >= 0.5f);
    } else {
        if (!sent_) Log::Error("On-screen control " + GetGameObject()->Name() + ": no gamepad control at \"" + path + "\"");
        sent_ = true;
        return false;
    }
    sent_ = true;
    return InputSystem::QueueStateEvent(pad, s);
}

// Device() is asked because Send would otherwise connect a new pad just to put it at rest.
void OnScreenControl::OnDisable() {
    // Only a control that has driven the pad puts it back at rest.
    if (sent_ && Device()) SentDefaultValueToControl();
}

}  // namespace engine
