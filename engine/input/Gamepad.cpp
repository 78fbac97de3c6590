/*
 * Reads named controls out of the pad's raw state bytes; sticks, d-pad and button tests go through
 * Value, which hands the state to the resolved control for that index.
 */
#include "engine/input/Gamepad.hpp"

#include <cstddef>

namespace engine {

// An index outside the control table reads 0 instead of reaching past the array.
float Gamepad::Value(GamepadControl control) const {
    const int i = static_cast<int>(control);
    if (i < 0 || i >= GAMEPAD_CONTROL_COUNT) return 0;
    return controls_[static_cast<size_t>(i)].Read(state_.data(), state_.size());
}

Vector2 Gamepad::LeftStick() const { return {Value(GamepadControl::LeftStickX), Value(GamepadControl::LeftStickY)}; }

Vector2 Gamepad::RightStick() const { return {Value(GamepadControl::RightStickX), Value(GamepadControl::RightStickY)}; }

// Opposite directions pressed equally cancel to 0.
Vector2 Gamepad::Dpad() const {
    return {Value(GamepadControl::DpadRight) - Value(GamepadControl::DpadLeft),
            Value(GamepadControl::DpadUp) - Value(GamepadControl::DpadDown)};
}

const std::string& Gamepad::DisplayName(GamepadControl control) const {
    static const std::string none;
    const int i = static_cast<int>(control);
    if (i < 0 || i >= GAMEPAD_CONTROL_COUNT) return none;
    return controls_[static_cast<size_t>(i)].displayName;
}

}  // namespace engine
