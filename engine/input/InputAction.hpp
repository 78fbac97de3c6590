#pragma once
// Input actions: a named action bound to controls, giving a value (a 2D vector or a
// number) and the phases started, performed and canceled. Binding paths:
//   "<Keyboard>/w", "<Keyboard>/space", "<Keyboard>/upArrow", "<Keyboard>/enter" ...
//   "<Gamepad>/leftStick", "<Gamepad>/rightStick", "<Gamepad>/dpad",
//   "<Gamepad>/buttonSouth" and every other gamepad control path ("leftStick/up" ...),
//   "<Mouse>/leftButton", "<Mouse>/rightButton", "<Mouse>/middleButton".
// A 2D-vector composite combines four bindings (up, down, left, right) into one
// vector, normalised when not zero (W and D together give a diagonal of length 1).
// Gamepad sticks pass a radial dead zone: below 0.125 they read 0, above 0.925 1.
// Of several bindings the most actuated one wins.
//
// Value actions start and perform when they leave zero, perform again on every change
// and cancel when they return to zero. Button actions start and perform when pressed
// (from 0.5) and cancel when released. Actions update once a frame, in the input
// module, after the frame's input has been read; a new action is disabled until
// Enable.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

class InputAction;

struct InputActionCallbackContext {
    const InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    Vector2 vector;
    float scalar = 0;

    template <class T>
    T ReadValue() const;
    bool ReadValueAsButton() const { return scalar >= 0.5f || vector.Magnitude() >= 0.5f; }
    bool Started() const { return phase == InputActionPhase::Started; }
    bool Performed() const { return phase == InputActionPhase::Performed; }
    bool Canceled() const { return phase == InputActionPhase::Canceled; }
};
template <>
inline Vector2 InputActionCallbackContext::ReadValue<Vector2>() const {
    return vector;
}
template <>
inline float InputActionCallbackContext::ReadValue<float>() const {
    return scalar;
}

class InputAction {
public:
    using CallbackContext = InputActionCallbackContext;

    explicit InputAction(std::string name, InputActionType type = InputActionType::Value);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return name_; }
    InputActionType Type() const { return type_; }

    // False (and logged) for a path that names no control.
    bool AddBinding(const std::string& path);
    bool Add2DVectorComposite(const std::string& up, const std::string& down, const std::string& left,
                              const std::string& right);
    // W/A/S/D, the arrow keys and the left stick: the usual movement action.
    void AddMovementBindings();

    void Enable();
    void Disable();
    bool Enabled() const { return phase_ != InputActionPhase::Disabled; }
    InputActionPhase Phase() const { return phase_; }

    template <class T>
    T ReadValue() const;
    bool IsPressed() const { return pressed_; }
    bool WasPressedThisFrame() const { return pressedThisFrame_; }
    bool WasReleasedThisFrame() const { return releasedThisFrame_; }

    Event<const CallbackContext&> started;
    Event<const CallbackContext&> performed;
    Event<const CallbackContext&> canceled;

    // Input module.
    static void UpdateAll();
    static void ResetAll();

private:
    struct Source {
        enum class Kind { Key, GamepadControl, GamepadVector } kind = Kind::Key;
        int code = 0;  // key code, gamepad control, or which vector (0 left stick, 1 right stick, 2 d-pad)
    };
    struct Binding {
        bool composite = false;
        Source source;
        Source parts[4];  // up, down, left, right
    };
    static bool Parse(const std::string& path, Source& out);
    static Vector2 Read(const Source& s, bool& isVector);
    void Update();
    void Raise(const Event<const CallbackContext&>& e, InputActionPhase phase);

    std::string name_;
    InputActionType type_;
    std::vector<Binding> bindings_;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vector2 vector_;
    float scalar_ = 0;
    bool pressed_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
};
template <>
inline Vector2 InputAction::ReadValue<Vector2>() const {
    return vector_;
}
template <>
inline float InputAction::ReadValue<float>() const {
    return scalar_;
}

}  // namespace engine
