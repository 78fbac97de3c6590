#pragma once
// One press in the next frame: a keyboard key goes down and up in it; a gamepad button
// (key codes 330-339) goes down in it and up in the frame after.
#include "engine/core/Time.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/input/ScriptedInput.hpp"

namespace foundations_test {

inline void TapInput(engine::KeyCode key) {
    const int code = static_cast<int>(key);
    if (code >= 330 && code <= 339) {
        engine::ScriptedInput::PressButton(code);
        engine::ScriptedInput::ReleaseButton(code, engine::Time::FrameCount() + 2);
    } else {
        engine::ScriptedInput::TapKey(key);
    }
}

}  // namespace foundations_test
