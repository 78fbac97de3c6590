#pragma once
// The raw state record of the dedicated Android gamepad: 220 bytes, the pressed Android
// key codes as bits followed by the Android motion axes as floats.
//   bytes 0-27    buttons: seven 32-bit words; bit b of word w is key code 32 x w + b
//   bytes 28-219  axis: 48 floats; float k is motion axis k
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/input/InputControlLayout.hpp"

namespace OrbiqaSdk {

struct ZentuStateController {
    static constexpr int MaxButtons = 220;  // key codes 0 to 219
    static constexpr int MaxAxes = 48;
    static constexpr int kAxisOffset = 28;
    // The record's format code: 'A', 'G', 'C', ' '.
    static constexpr uint32_t format = engine::FourCC('A', 'G', 'C', ' ');
    // The name the input system's state queue looks for.
    static constexpr uint32_t FORMAT = format;

    // The Android motion axes that the layout reads.
    static constexpr int AXIS_X = 0;
    static constexpr int AXIS_Y = 1;
    static constexpr int AXIS_Z = 11;
    static constexpr int AXIS_RX = 12;
    static constexpr int AXIS_RY = 13;
    static constexpr int AXIS_RZ = 14;
    static constexpr int AXIS_HAT_X = 15;
    static constexpr int AXIS_HAT_Y = 16;
    static constexpr int AXIS_GAS = 22;
    static constexpr int AXIS_BRAKE = 23;

    uint32_t buttons[7] = {};
    float axis[MaxAxes] = {};

    // Sets (value true) or clears the bit of an Android key code. A code outside
    // 0-219 would land outside the record: it is refused (logged) and no byte changes.
    ZentuStateController& WithButton(int code, bool value);
    // Stores value as motion axis `axis`. An axis outside 0-47 is refused (logged) and
    // no byte changes.
    ZentuStateController& WithAxis(int axisIndex, float value);
};

static_assert(sizeof(ZentuStateController) == 220);
// The words are little-endian on the wire; the record is used as it lies in memory.
static_assert(std::endian::native == std::endian::little);
static_assert(offsetof(ZentuStateController, axis) == ZentuStateController::kAxisOffset);

}  // namespace OrbiqaSdk
