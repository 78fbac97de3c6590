/*
 * Turns bound keys and gamepad controls into action values, press edges and callbacks. Binding
 * paths are parsed into Sources when added; an enabled action's Update reads them through Input
 * and the pads, keeps the strongest result, stores it, and then moves the phase and raises events
 * by action type. Constructed actions enter a shared live list that UpdateAll and ResetAll walk,
 * and leave it on destruction. UpdateAll has to run once the frame's input is complete, or actions
 * would act on stale keys and pads.
 */
#include "engine/input/InputAction.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"

namespace engine {
namespace {

constexpr float STICK_MIN = 0.125f;
constexpr float STICK_MAX = 0.925f;

std::vector<InputAction*>& Live() {
    // Never destroyed: objects still alive at exit are torn down after static
    // destructors may already have run (see SceneManager), and their hooks use this.
    static auto& live = *new std::vector<InputAction*>;
    return live;
}

const std::map<std::string, KeyCode>& KeyNames() {
    static const std::map<std::string, KeyCode> names = [] {
        std::map<std::string, KeyCode> m{
            {"space", KeyCode::Space},          {"enter", KeyCode::Return},          {"escape", KeyCode::Escape},
            {"tab", KeyCode::Tab},              {"backspace", KeyCode::Backspace},   {"delete", KeyCode::Delete},
            {"upArrow", KeyCode::UpArrow},      {"downArrow", KeyCode::DownArrow},   {"leftArrow", KeyCode::LeftArrow},
            {"rightArrow", KeyCode::RightArrow}, {"leftShift", KeyCode::LeftShift},  {"rightShift", KeyCode::RightShift},
            {"leftCtrl", KeyCode::LeftControl}, {"rightCtrl", KeyCode::RightControl}, {"leftAlt", KeyCode::LeftAlt},
            {"rightAlt", KeyCode::RightAlt},    {"numpadEnter", KeyCode::KeypadEnter},
        };
        // Relies on the letter and digit key codes being the ASCII values, so 'w' maps to code
        // 119.
        for (char c = 'a'; c <= 'z'; ++c) m[std::string(1, c)] = static_cast<KeyCode>(c);
        for (char c = '0'; c <= '9'; ++c) m[std::string(1, c)] = static_cast<KeyCode>(c);
        return m;
    }();
    return names;
}

// Rescales the length and keeps the direction: a stick at (0.525, 0) has (0.525 - 0.125) / 0.8 =
// 0.5 and gives (0.5, 0). The early return also takes the zero vector, so m is never 0 in the
// division.
Vector2 StickDeadZone(Vector2 v) {
    const float m = v.Magnitude();
    if (m < STICK_MIN) return {};
    const float scaled = std::fmin(1.0f, (m - STICK_MIN) / (STICK_MAX - STICK_MIN));
    return v * (scaled / m);
}

}  // namespace

InputAction::InputAction(std::string name, InputActionType type) : name_(std::move(name)), type_(type) {
    Live().push_back(this);
}

InputAction::~InputAction() { std::erase(Live(), this); }

// Matches the device prefix, then looks up the rest of the path; 11, 8 and 10 are the prefix
// lengths. out is written only on success. Mouse buttons become Key sources, so they read through
// Input::GetKey like keyboard keys.
bool InputAction::Parse(const std::string& path, Source& out) {
    auto device = [&](const char* prefix) { return path.rfind(prefix, 0) == 0; };
    if (device("<Keyboard>/")) {
        const auto& names = KeyNames();
        auto it = names.find(path.substr(11));
        if (it == names.end()) return false;
        out = {Source::Kind::Key, static_cast<int>(it->second)};
        return true;
    }
    if (device("<Mouse>/")) {
        const std::string c = path.substr(8);
        if (c == "leftButton") out = {Source::Kind::Key, static_cast<int>(KeyCode::Mouse0)};
        else if (c == "rightButton") out = {Source::Kind::Key, static_cast<int>(KeyCode::Mouse1)};
        else if (c == "middleButton") out = {Source::Kind::Key, static_cast<int>(KeyCode::Mouse2)};
        else return false;
        return true;
    }
    if (device("<Gamepad>/")) {
        const std::string c = path.substr(10);
        if (c == "leftStick" || c == "rightStick" || c == "dpad") {
            out = {Source::Kind::GamepadVector, c == "leftStick" ? 0 : (c == "rightStick" ? 1 : 2)};
            return true;
        }
        for (int i = 0; i < GAMEPAD_CONTROL_COUNT; ++i) {
            if (c == GamepadControlPath(static_cast<GamepadControl>(i))) {
                out = {Source::Kind::GamepadControl, i};
                return true;
            }
        }
    }
    return false;
}

bool InputAction::AddBinding(const std::string& path) {
    Binding b;
    if (!Parse(path, b.source)) {
        Log::Error("Input action " + name_ + ": no control at \"" + path + "\"");
        return false;
    }
    bindings_.push_back(b);
    return true;
}

bool InputAction::Add2DVectorComposite(const std::string& up, const std::string& down, const std::string& left,
                                       const std::string& right) {
    Binding b;
    b.composite = true;
    // This order is the one Update relies on when it reads parts. One bad path drops the whole
    // composite, since the binding is stored only after all four parse.
    const std::string* paths[4] = {&up, &down, &left, &right};
    for (int i = 0; i < 4; ++i) {
        if (!Parse(*paths[i], b.parts[i])) {
            Log::Error("Input action " + name_ + ": no control at \"" + *paths[i] + "\"");
            return false;
        }
    }
    bindings_.push_back(b);
    return true;
}

void InputAction::AddMovementBindings() {
    Add2DVectorComposite("<Keyboard>/w", "<Keyboard>/s", "<Keyboard>/a", "<Keyboard>/d");
    Add2DVectorComposite("<Keyboard>/upArrow", "<Keyboard>/downArrow", "<Keyboard>/leftArrow", "<Keyboard>/rightArrow");
    AddBinding("<Gamepad>/leftStick");
}

// Keys go through Input::GetKey and read 0 during an input reset; gamepad sources read the pads
// directly, so they do not, and the on-screen controls' pad counts too.
Vector2 InputAction::Read(const Source& s, bool& isVector) {
    isVector = false;
    switch (s.kind) {
        case Source::Kind::Key: return {Input::GetKey(static_cast<KeyCode>(s.code)) ? 1.0f : 0.0f, 0};
        case Source::Kind::GamepadControl: {
            float best = 0;
            for (const Gamepad* g : InputSystem::Gamepads()) {
                const float v = g->Value(static_cast<GamepadControl>(s.code));
                if (std::fabs(v) > std::fabs(best)) best = v;
            }
            return {best, 0};
        }
        case Source::Kind::GamepadVector: {
            isVector = true;
            Vector2 best;
            for (const Gamepad* g : InputSystem::Gamepads()) {
                Vector2 v = s.code == 0 ? StickDeadZone(g->LeftStick())
                            : s.code == 1 ? StickDeadZone(g->RightStick())
                                          : g->Dpad().Normalized();
                if (v.SqrMagnitude() > best.SqrMagnitude()) best = v;
            }
            return best;
        }
    }
    return {};
}

// An enabled action is left alone, so its phase is not restarted. After Disable the stored state
// is zero, so a button still held is a fresh press at the next Update.
void InputAction::Enable() {
    if (Enabled()) return;
    phase_ = InputActionPhase::Waiting;
}

void InputAction::Disable() {
    if (!Enabled()) return;
    const bool actuated = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    // Cleared before the callback so that canceled listeners read zero. The phase becomes Disabled
    // only after it, so an Enable from inside the callback has no lasting effect.
    vector_ = {};
    scalar_ = 0;
    pressed_ = false;
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    if (actuated) Raise(canceled, InputActionPhase::Canceled);
    phase_ = InputActionPhase::Disabled;
}

void InputAction::Raise(const Event<const CallbackContext&>& e, InputActionPhase phase) {
    CallbackContext ctx{this, phase, vector_, scalar_};
    e.Invoke(ctx);
}

void InputAction::Update() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    if (!Enabled()) return;
    Vector2 vec;
    float scalar = 0;
    float strongest = 0;
    for (const Binding& b : bindings_) {
        Vector2 v;
        bool isVector = false;
        if (b.composite) {
            bool ignored = false;
            const float up = Read(b.parts[0], ignored).x, down = Read(b.parts[1], ignored).x;
            const float left = Read(b.parts[2], ignored).x, right = Read(b.parts[3], ignored).x;
            // Opposite keys cancel: up and down together leave y at 0. Up with right gives (1, 1),
            // normalised to about (0.71, 0.71).
            v = Vector2(right - left, up - down).Normalized();
            isVector = true;
        } else {
            v = Read(b.source, isVector);
        }
        const float m = isVector ? v.Magnitude() : std::fabs(v.x);
        // Strictly greater, so on a tie the earlier binding wins, and with nothing actuated the
        // value stays zero.
        if (m > strongest) {
            strongest = m;
            vec = v;
            scalar = isVector ? m : v.x;
        }
    }
    const bool wasActuated = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    const bool wasPressed = pressed_;
    const bool changed = vec != vector_ || scalar != scalar_;
    // The old values are compared above before being replaced here, and the value and press flags
    // are set before any callback, so listeners that query the action see this frame's state.
    vector_ = vec;
    scalar_ = scalar;
    pressed_ = strongest >= 0.5f;
    pressedThisFrame_ = pressed_ && !wasPressed;
    releasedThisFrame_ = !pressed_ && wasPressed;

    switch (type_) {
        case InputActionType::Value:
            // For a held W: the first frame raises started and performed, later unchanged frames
            // raise nothing, and the release raises canceled.
            if (!wasActuated && strongest > 0) {
                phase_ = InputActionPhase::Started;
                Raise(started, InputActionPhase::Started);
                phase_ = InputActionPhase::Performed;
                Raise(performed, InputActionPhase::Performed);
            } else if (wasActuated && strongest == 0) {
                phase_ = InputActionPhase::Canceled;
                Raise(canceled, InputActionPhase::Canceled);
                // A callback may have disabled the action; the phase goes back to Waiting only if
                // it is still Canceled.
                if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
            } else if (wasActuated && changed) {
                Raise(performed, InputActionPhase::Performed);
            }
            break;
        case InputActionType::Button:
            if (pressedThisFrame_) {
                phase_ = InputActionPhase::Started;
                Raise(started, InputActionPhase::Started);
                phase_ = InputActionPhase::Performed;
                Raise(performed, InputActionPhase::Performed);
            } else if (releasedThisFrame_) {
                phase_ = InputActionPhase::Canceled;
                Raise(canceled, InputActionPhase::Canceled);
                if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
            }
            break;
        case InputActionType::PassThrough:
            // Raises performed on every change, the return to zero included, with no started or
            // canceled here; the phase then stays Performed.
            if (changed) {
                phase_ = InputActionPhase::Performed;
                Raise(performed, InputActionPhase::Performed);
            }
            break;
    }
}

void InputAction::UpdateAll() {
    // A callback may destroy or create actions: walk a snapshot and skip the dead. The
    // snapshot keeps its storage, so a steady frame allocates nothing.
    static std::vector<InputAction*> snapshot;
    // Actions created by a callback are not in the snapshot and first update at the next call.
    snapshot.assign(Live().begin(), Live().end());
    for (InputAction* a : snapshot)
        if (std::find(Live().begin(), Live().end(), a) != Live().end()) a->Update();
}

// Raises no callbacks, unlike Disable. Enabled actions stay enabled, so a Value action whose
// control is still held starts again at the next UpdateAll.
void InputAction::ResetAll() {
    for (InputAction* a : Live()) {
        a->vector_ = {};
        a->scalar_ = 0;
        a->pressed_ = a->pressedThisFrame_ = a->releasedThisFrame_ = false;
        if (a->Enabled()) a->phase_ = InputActionPhase::Waiting;
    }
}

}  // namespace engine
