#pragma once
// Key, button and axis polling. Edges (went down, went up) belong to one frame and are
// the same for every reader in it. Gamepad buttons 0-9 read as key codes 330-339 from
// every connected gamepad. The axes "Horizontal" and "Vertical" lie in [-1, 1] and come
// from the gamepads' left sticks and d-pads only (keys do not move them).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKeyDown();

    // "Horizontal" or "Vertical"; another name logs an error and reads 0.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }

    // Every axis reads 0 and no key or button counts as held, pressed or released for
    // the rest of this frame and all of the next one; what happens meanwhile still
    // moves the keys, so a key held through it reads held afterwards (without a new
    // down edge).
    static void ResetInputAxes();

    // The names of the connected gamepads (not the on-screen controls' pad); empty
    // when none.
    static std::vector<std::string> GetJoystickNames();
    static bool IsJoystickConnected();

    // The mouse in screen pixels (bottom-left origin, y up).
    static Vector2 MousePosition();
    // While on (the default), the first touch also moves the mouse position and holds
    // Mouse0; the pointer samples keep touches and the mouse apart either way.
    static bool SimulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);

    // The text typed this frame (UTF-8).
    static const std::string& InputString();

    // A stick value of smaller magnitude reads 0; larger ones read as they are.
    static constexpr float STICK_DEAD_ZONE = 0.19f;

    // Input module and scripted input only.
    static void BeginFrame();
    static void EndEvents();
    static void ApplyKey(KeyCode key, bool down);
    static void ApplyPointer(int id, Vector2 position, bool down);
    static void ApplyMouseMove(Vector2 position);
    static void ApplyText(std::string_view utf8);
    static void Reset();
};

}  // namespace engine
