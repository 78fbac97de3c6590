/*
 * Holds one frame's polled input in a single shared InputState and answers the polling calls from
 * it. A frame runs in a fixed order: BeginFrame ends the old key edges and text, the Apply calls
 * feed in events, and EndEvents updates the input system and works out gamepad buttons and axes.
 * Edges come from comparing new state with held state. Keys, axes and text read as empty while a
 * reset is in force, though the state underneath keeps moving.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Pointers.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/OnScreenControl.hpp"

namespace engine {
namespace {

// The position here is both the bit in padHeld and the offset from JoystickButton0, so the order
// has to match the key codes.
constexpr GamepadControl BUTTONS[GAMEPAD_BUTTON_COUNT] = {
    GamepadControl::ButtonSouth,  GamepadControl::ButtonEast,    GamepadControl::ButtonWest, GamepadControl::ButtonNorth,
    GamepadControl::LeftShoulder, GamepadControl::RightShoulder, GamepadControl::Select,     GamepadControl::Start,
    GamepadControl::LeftStickPress, GamepadControl::RightStickPress,
};

struct InputState {
    std::bitset<KEY_CODE_LIMIT> held, down, up;
    std::bitset<GAMEPAD_BUTTON_COUNT> padHeld, padDown, padUp;
    float horizontal = 0, vertical = 0;
    int64_t suppressThrough = -1;
    Vector2 mouse;
    std::string text;
    bool simulateMouse = true;
    uint64_t ownEdits = 0;  // the pointers' edit count as this module left them
    // Names already logged, so a wrong axis polled every frame logs once until Reset. The
    // transparent comparison lets a string_view be looked up without building a string.
    std::set<std::string, std::less<>> unknownAxes;
};

InputState& S() {
    static InputState s;
    return s;
}

bool Suppressed() { return Time::FrameCount() <= S().suppressThrough; }

int Index(KeyCode key) { return static_cast<int>(key); }
bool IsPadButton(int code) {
    const int first = Index(KeyCode::JoystickButton0);
    return code >= first && code < first + GAMEPAD_BUTTON_COUNT;
}
// The on-screen controls' pad serves input actions only.
bool IsVirtual(const Gamepad* g) { return g->Description().interfaceName == OnScreenControl::DEVICE_INTERFACE; }

bool InRange(int code) { return code >= 0 && code < KEY_CODE_LIMIT; }

// A resting stick drifts a little; what is left passes unchanged, so that a stick at
// 0.8 reads exactly 0.8.
float DeadZone(float v) { return std::fabs(v) < Input::STICK_DEAD_ZONE ? 0.0f : Mathf::Clamp(v, -1, 1); }

// The value of larger magnitude; the first on a tie (the d-pad over the stick).
float Stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

// The range test comes first because the bitset index is unchecked. Pad codes use their own
// bitset: 332 reads bit 2.
bool Input::GetKey(KeyCode key) {
    const int c = Index(key);
    if (Suppressed() || !InRange(c)) return false;
    if (IsPadButton(c)) return S().padHeld[static_cast<size_t>(c - Index(KeyCode::JoystickButton0))];
    return S().held[static_cast<size_t>(c)];
}

bool Input::GetKeyDown(KeyCode key) {
    const int c = Index(key);
    if (Suppressed() || !InRange(c)) return false;
    if (IsPadButton(c)) return S().padDown[static_cast<size_t>(c - Index(KeyCode::JoystickButton0))];
    return S().down[static_cast<size_t>(c)];
}

bool Input::GetKeyUp(KeyCode key) {
    const int c = Index(key);
    if (Suppressed() || !InRange(c)) return false;
    if (IsPadButton(c)) return S().padUp[static_cast<size_t>(c - Index(KeyCode::JoystickButton0))];
    return S().up[static_cast<size_t>(c)];
}

bool Input::AnyKeyDown() { return !Suppressed() && (S().down.any() || S().padDown.any()); }

float Input::GetAxis(std::string_view axisName) {
    auto& s = S();
    float v = 0;
    if (axisName == "Horizontal") {
        v = s.horizontal;
    } else if (axisName == "Vertical") {
        v = s.vertical;
    } else {
        if (!s.unknownAxes.count(axisName)) {
            s.unknownAxes.emplace(axisName);
            Log::Error("Input axis " + std::string(axisName) + " is not set up");
        }
        return 0;
    }
    return Suppressed() ? 0.0f : v;
}

// Called in frame 10 this stores 11, so frames 10 and 11 read as empty and frame 12 reads
// normally.
void Input::ResetInputAxes() { S().suppressThrough = Time::FrameCount() + 1; }

std::vector<std::string> Input::GetJoystickNames() {
    std::vector<std::string> names;
    for (const Gamepad* g : InputSystem::Gamepads())
        if (!IsVirtual(g)) names.push_back(g->Name());
    return names;
}

bool Input::IsJoystickConnected() {
    const auto& pads = InputSystem::Gamepads();
    return std::any_of(pads.begin(), pads.end(), [](const Gamepad* g) { return !IsVirtual(g); });
}

Vector2 Input::MousePosition() { return S().mouse; }

const std::string& Input::InputString() {
    static const std::string none;
    return Suppressed() ? none : S().text;
}

void Input::ApplyText(std::string_view utf8) { S().text.append(utf8); }

void Input::BeginFrame() {
    auto& s = S();
    s.down.reset();
    s.up.reset();
    s.text.clear();
    // Samples written straight into the pointers since the last frame (tests of the UI
    // do) are this frame's as they stand; otherwise last frame's edges end here.
    if (Pointers::EditCount() != s.ownEdits) return;
    // Touches have ids from 0 up; the mouse is -1 and so is kept from frame to frame with its
    // position and button.
    auto& pointers = Pointers::Edit();
    // A touch lives one frame past its release, so readers see where it left.
    std::erase_if(pointers, [](const PointerSample& p) { return p.id >= 0 && !p.down; });
    for (auto& p : pointers) {
        p.pressedThisFrame = false;
        p.releasedThisFrame = false;
    }
}

// Edges arise only on a change, so a repeated down event gives no second one. A press and release
// inside one frame leave down and up both set with held clear. Pad codes are refused because
// EndEvents works those out.
void Input::ApplyKey(KeyCode key, bool isDown) {
    const int c = Index(key);
    if (!InRange(c) || IsPadButton(c)) return;
    auto& s = S();
    const auto i = static_cast<size_t>(c);
    if (isDown && !s.held[i]) {
        s.held[i] = true;
        s.down[i] = true;
    } else if (!isDown && s.held[i]) {
        s.held[i] = false;
        s.up[i] = true;
    }
}

void Input::ApplyPointer(int id, Vector2 position, bool isDown) {
    auto& pointers = Pointers::Edit();
    PointerSample* sample = nullptr;
    for (auto& p : pointers)
        if (p.id == id) sample = &p;
    if (!sample) {
        if (id >= 0 && !isDown) return;  // the release of a touch never seen
        // The new sample starts as up, so a first contact that is down still counts as pressed
        // this frame. The pointer is taken after push_back because growth may move the samples.
        pointers.push_back(PointerSample{id, position, false, false, false});
        sample = &pointers.back();
    }
    sample->position = position;
    // Both edges compare with the old down, which is why down is written after them.
    if (isDown && !sample->down) sample->pressedThisFrame = true;
    if (!isDown && sample->down) sample->releasedThisFrame = true;
    sample->down = isDown;
    if (id == -1) S().mouse = position;
    if (id == 0 && S().simulateMouse) {
        S().mouse = position;
        ApplyKey(KeyCode::Mouse0, isDown);
    }
}

bool Input::SimulateMouseWithTouches() { return S().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool on) { S().simulateMouse = on; }

void Input::ApplyMouseMove(Vector2 position) {
    const PointerSample* mouse = Pointers::Find(-1);
    ApplyPointer(-1, position, mouse && mouse->down);
}

void Input::EndEvents() {
    InputSystem::Update();
    auto& s = S();
    std::bitset<GAMEPAD_BUTTON_COUNT> held;
    float h = 0, v = 0;
    for (const Gamepad* g : InputSystem::Gamepads()) {
        if (IsVirtual(g)) continue;
        for (int b = 0; b < GAMEPAD_BUTTON_COUNT; ++b)
            if (g->IsPressed(BUTTONS[b])) held[static_cast<size_t>(b)] = true;
        const Vector2 stick = g->LeftStick();
        const Vector2 dpad = g->Dpad();
        // Each pad is weighed against the best so far: a stick at -0.8 beats a later pad's 0.5,
        // sign kept.
        h = Stronger(h, Stronger(Mathf::Clamp(dpad.x, -1, 1), DeadZone(stick.x)));
        v = Stronger(v, Stronger(Mathf::Clamp(dpad.y, -1, 1), DeadZone(stick.y)));
    }
    // Buttons of all pads are merged first, so pressing one that another pad already holds gives
    // no down edge. The old padHeld is needed for both edges and is replaced last.
    s.padDown = held & ~s.padHeld;
    s.padUp = s.padHeld & ~held;
    s.padHeld = held;
    s.horizontal = h;
    s.vertical = v;
    s.ownEdits = Pointers::EditCount();
}

void Input::Reset() {
    auto& s = S();
    s = InputState{};
    Pointers::Reset();
    // Taken after the pointers are reset, so that the next BeginFrame does not mistake the reset
    // for samples written from outside.
    s.ownEdits = Pointers::EditCount();
}

}  // namespace engine
