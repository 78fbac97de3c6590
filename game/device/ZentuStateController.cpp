/*
 * Writes single keys and axes into the raw gamepad record; both setters check their index first
 * and return the record itself, so calls can be chained even after a refused one.
 */
#include "game/device/ZentuStateController.hpp"

#include <string>

#include "engine/core/Log.hpp"

namespace OrbiqaSdk {

ZentuStateController& ZentuStateController::WithButton(int code, bool value) {
    // The record holds 224 bits, but only codes up to 219 are keys of this device.
    if (code < 0 || code >= MaxButtons) {
        engine::Log::Warning("Zentu: key code " + std::to_string(code) + " is outside 0-" + std::to_string(MaxButtons - 1) +
                             ", ignored");
        return *this;
    }
    // Code 97 is bit 1 of word 3 (97 = 3 x 32 + 1); the other 31 bits of the word are kept.
    const uint32_t mask = 1u << (code % 32);
    uint32_t& word = buttons[code / 32];
    word = value ? (word | mask) : (word & ~mask);
    return *this;
}

ZentuStateController& ZentuStateController::WithAxis(int axisIndex, float value) {
    if (axisIndex < 0 || axisIndex >= MaxAxes) {
        engine::Log::Warning("Zentu: axis " + std::to_string(axisIndex) + " is outside 0-" + std::to_string(MaxAxes - 1) +
                             ", ignored");
        return *this;
    }
    axis[axisIndex] = value;
    return *this;
}

}  // namespace OrbiqaSdk
