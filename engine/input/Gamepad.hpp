#pragma once
// A gamepad of the input system: its controls are read from its raw state record
// through its layout. Platform pads (SDL game controllers) and scripted pads use the
// engine's own record, GamepadState; a custom layout brings a record of its own.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/InputControlLayout.hpp"
#include "engine/input/InputDevice.hpp"

namespace engine {

// The engine's own gamepad record. Stick y is positive up.
struct GamepadState {
    static constexpr uint32_t FORMAT = FourCC('G', 'P', 'A', 'D');
    // Bits 0-9 are the buttons in gamepad-button order (0 south ... 9 right stick press),
    // 10-13 the d-pad up, down, left, right.
    static constexpr int DPAD_UP_BIT = 10;
    static constexpr int DPAD_DOWN_BIT = 11;
    static constexpr int DPAD_LEFT_BIT = 12;
    static constexpr int DPAD_RIGHT_BIT = 13;

    uint32_t buttons = 0;
    float leftStickX = 0, leftStickY = 0;
    float rightStickX = 0, rightStickY = 0;
    float leftTrigger = 0, rightTrigger = 0;

    GamepadState& WithBit(int bit, bool value) {
        if (value) {
            buttons |= 1u << bit;
        } else {
            buttons &= ~(1u << bit);
        }
        return *this;
    }
};
static_assert(sizeof(GamepadState) == 28);

class Gamepad : public InputDevice {
public:
    Gamepad() = default;

    float Value(GamepadControl control) const;
    // Buttons, d-pad directions and triggers count as pressed from 0.5.
    bool IsPressed(GamepadControl control) const { return Value(control) >= 0.5f; }
    Vector2 LeftStick() const;
    Vector2 RightStick() const;
    // Right minus left and up minus down of the d-pad.
    Vector2 Dpad() const;

    const std::vector<uint8_t>& State() const { return state_; }
    uint32_t StateFormat() const { return format_; }
    const std::string& DisplayName(GamepadControl control) const;

    // The gamepad that received input last (or was added last); null when none.
    static Gamepad* Current() { return current_; }

    void MakeCurrent() override { current_ = this; }
    void OnRemoved() override {
        if (current_ == this) current_ = nullptr;
    }

private:
    friend class InputSystem;
    uint32_t format_ = 0;
    std::vector<uint8_t> state_;
    std::array<ResolvedControl, GAMEPAD_CONTROL_COUNT> controls_{};
    static inline Gamepad* current_ = nullptr;
};

}  // namespace engine
