#pragma once
// Input for tests and headless runs: key presses, gamepad buttons, sticks, pointer
// samples and a joystick connection, each happening in a given frame (the frame whose
// Time::FrameCount() it is; by default the next frame). Scripted gamepads are devices
// of the input system like any other, with the standard layout.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {

class Gamepad;

class ScriptedInput {
public:
    static constexpr int64_t NEXT_FRAME = -1;

    static void PressKey(KeyCode key, int64_t frame = NEXT_FRAME);
    static void ReleaseKey(KeyCode key, int64_t frame = NEXT_FRAME);
    // Down and up in the same frame.
    static void TapKey(KeyCode key, int64_t frame = NEXT_FRAME);

    // Gamepad buttons by number (0 south ... 9 right stick press) or by key code
    // 330-339; the scripted joystick connects first if it is not connected.
    static void PressButton(int button, int64_t frame = NEXT_FRAME);
    static void ReleaseButton(int button, int64_t frame = NEXT_FRAME);
    static void SetLeftStick(Vector2 value, int64_t frame = NEXT_FRAME);
    static void SetRightStick(Vector2 value, int64_t frame = NEXT_FRAME);
    // x: right minus left, y: up minus down, each -1, 0 or 1.
    static void SetDpad(Vector2Int value, int64_t frame = NEXT_FRAME);

    static void ConnectJoystick(std::string name = "Scripted Gamepad", int64_t frame = NEXT_FRAME);
    static void DisconnectJoystick(int64_t frame = NEXT_FRAME);
    // The scripted joystick while connected.
    static Gamepad* Joystick();

    // A pointer sample: id -1 the mouse, 0, 1, ... touches by finger; screen pixels,
    // bottom-left origin.
    static void SetPointer(int id, Vector2 position, bool down, int64_t frame = NEXT_FRAME);

    // Input module: plays what is due in the current frame.
    static void Apply();
    static bool Pending();
    // Steps it holds without growing: a script fed the same way again reuses them.
    static size_t Room();
    static void Reset();
};

}  // namespace engine
