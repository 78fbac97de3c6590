#include "engine/input/ScriptedInput.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"

namespace engine {
namespace {

enum class Kind { Key, Button, LeftStick, RightStick, Dpad, Connect, Disconnect, Pointer };

struct Step {
    int64_t frame;
    uint64_t order;
    Kind kind;
    int code = 0;
    bool down = false;
    Vector2 value;
    std::string name;
};

struct ScriptState {
    std::vector<Step> steps;
    std::vector<Step> due;  // the steps of the frame being played; kept for its room
    uint64_t order = 0;
    Gamepad* pad = nullptr;
    GamepadState state;
};

ScriptState& S() {
    static ScriptState s;
    return s;
}

// Room the lists take at the start: a step of every kind for each of the two frames
// a script commonly feeds ahead (a tap, a press now and its release next frame, a
// stick every frame), so that a script of that size never grows them.
constexpr size_t FIRST_ROOM = 2 * (static_cast<size_t>(Kind::Pointer) + 1);

void Add(Step step, int64_t frame) {
    auto& s = S();
    step.frame = frame == ScriptedInput::NEXT_FRAME ? Time::FrameCount() + 1 : frame;
    step.order = s.order++;
    if (s.steps.size() == s.steps.capacity()) s.steps.reserve(std::max(FIRST_ROOM, 2 * s.steps.capacity()));
    s.steps.push_back(std::move(step));
}

int ButtonIndex(int button) {
    const int first = static_cast<int>(KeyCode::JoystickButton0);
    return button >= first ? button - first : button;
}

constexpr const char* INTERFACE = "Scripted";

// The scripted pad may have been removed through the input system directly, and
// another pad may since live at its address: it is known by its interface too.
void Forget() {
    auto& s = S();
    const auto& pads = InputSystem::Gamepads();
    if (s.pad && (std::find(pads.begin(), pads.end(), s.pad) == pads.end() ||
                  s.pad->Description().interfaceName != INTERFACE))
        s.pad = nullptr;
}

// A pad already connected costs nothing, not even its name: sticks are set every frame.
void Connect(std::string_view name) {
    auto& s = S();
    Forget();
    if (s.pad) return;
    InputDeviceDescription d;
    d.interfaceName = INTERFACE;
    d.product = std::string(name);
    s.pad = InputSystem::AddDevice(d);
    s.state = GamepadState{};
}

}  // namespace

void ScriptedInput::PressKey(KeyCode key, int64_t frame) { Add({0, 0, Kind::Key, static_cast<int>(key), true, {}, {}}, frame); }
void ScriptedInput::ReleaseKey(KeyCode key, int64_t frame) { Add({0, 0, Kind::Key, static_cast<int>(key), false, {}, {}}, frame); }
void ScriptedInput::TapKey(KeyCode key, int64_t frame) {
    PressKey(key, frame);
    ReleaseKey(key, frame);
}

void ScriptedInput::PressButton(int button, int64_t frame) { Add({0, 0, Kind::Button, ButtonIndex(button), true, {}, {}}, frame); }
void ScriptedInput::ReleaseButton(int button, int64_t frame) { Add({0, 0, Kind::Button, ButtonIndex(button), false, {}, {}}, frame); }
void ScriptedInput::SetLeftStick(Vector2 value, int64_t frame) { Add({0, 0, Kind::LeftStick, 0, false, value, {}}, frame); }
void ScriptedInput::SetRightStick(Vector2 value, int64_t frame) { Add({0, 0, Kind::RightStick, 0, false, value, {}}, frame); }
void ScriptedInput::SetDpad(Vector2Int value, int64_t frame) {
    Add({0, 0, Kind::Dpad, 0, false, Vector2(static_cast<float>(value.x), static_cast<float>(value.y)), {}}, frame);
}
void ScriptedInput::ConnectJoystick(std::string name, int64_t frame) { Add({0, 0, Kind::Connect, 0, false, {}, std::move(name)}, frame); }
void ScriptedInput::DisconnectJoystick(int64_t frame) { Add({0, 0, Kind::Disconnect, 0, false, {}, {}}, frame); }
Gamepad* ScriptedInput::Joystick() {
    Forget();
    return S().pad;
}

void ScriptedInput::SetPointer(int id, Vector2 position, bool down, int64_t frame) {
    Add({0, 0, Kind::Pointer, id, down, position, {}}, frame);
}

bool ScriptedInput::Pending() { return !S().steps.empty(); }
size_t ScriptedInput::Room() { return std::min(S().steps.capacity(), S().due.capacity()); }

void ScriptedInput::Apply() {
    auto& s = S();
    if (s.steps.empty()) return;
    const int64_t now = Time::FrameCount();
    // Steps scheduled for a frame already gone still play, at once. The split keeps
    // both sides in their order and works in the two lists' own room, so a script fed
    // every frame (a stick) allocates nothing once they have grown.
    std::vector<Step>& due = s.due;
    due.clear();
    // A frame never plays more steps than were waiting: the played list keeps as much
    // room as the waiting one, so it grows only with it.
    if (due.capacity() < s.steps.capacity()) due.reserve(s.steps.capacity());
    auto kept = s.steps.begin();
    for (auto it = s.steps.begin(); it != s.steps.end(); ++it) {
        if (it->frame > now) {
            if (kept != it) *kept = std::move(*it);
            ++kept;
        } else {
            due.push_back(std::move(*it));
        }
    }
    s.steps.erase(kept, s.steps.end());
    std::sort(due.begin(), due.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
    bool padChanged = false;
    Forget();
    for (const Step& st : due) {
        switch (st.kind) {
            case Kind::Key: Input::ApplyKey(static_cast<KeyCode>(st.code), st.down); break;
            case Kind::Pointer: Input::ApplyPointer(st.code, st.value, st.down); break;
            case Kind::Connect: Connect(st.name); break;
            case Kind::Disconnect:
                if (s.pad) InputSystem::RemoveDevice(s.pad);
                s.pad = nullptr;
                padChanged = false;
                break;
            case Kind::Button:
                Connect("Scripted Gamepad");
                if (st.code >= 0 && st.code < GAMEPAD_BUTTON_COUNT) s.state.WithBit(st.code, st.down);
                padChanged = true;
                break;
            case Kind::LeftStick:
                Connect("Scripted Gamepad");
                s.state.leftStickX = st.value.x;
                s.state.leftStickY = st.value.y;
                padChanged = true;
                break;
            case Kind::RightStick:
                Connect("Scripted Gamepad");
                s.state.rightStickX = st.value.x;
                s.state.rightStickY = st.value.y;
                padChanged = true;
                break;
            case Kind::Dpad:
                Connect("Scripted Gamepad");
                s.state.WithBit(GamepadState::DPAD_RIGHT_BIT, st.value.x > 0)
                    .WithBit(GamepadState::DPAD_LEFT_BIT, st.value.x < 0)
                    .WithBit(GamepadState::DPAD_UP_BIT, st.value.y > 0)
                    .WithBit(GamepadState::DPAD_DOWN_BIT, st.value.y < 0);
                padChanged = true;
                break;
        }
    }
    if (padChanged && s.pad) InputSystem::QueueStateEvent(s.pad, s.state);
}

void ScriptedInput::Reset() {
    // The input system forgets its devices on its own reset.
    auto& s = S();
    s.steps.clear();
    s.due.clear();
    // The first room is taken here, so that a script's first steps, which may come
    // late in a run (an item used, a pick), do not reach the heap then.
    s.steps.reserve(FIRST_ROOM);
    s.due.reserve(FIRST_ROOM);
    s.order = 0;
    s.pad = nullptr;
    s.state = GamepadState{};
}

}  // namespace engine
