/*
 * Feeds keyboard, mouse, touch and controller input from SDL into the engine once per frame.
 * BeginFrame drives it: scripted input comes first, then events handed in through QueueEvent, then
 * those polled from SDL, and the actions are updated last. Key and pointer events go straight to
 * Input, while controller events change a stored GamepadState that is queued to InputSystem as a
 * whole. The open controllers, finger ids and waiting events live in the Sdl struct, and Reset
 * empties them together with the input system.
 */
#include "engine/input/InputModule.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Pointers.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputAction.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/ScriptedInput.hpp"

namespace engine {
namespace {

KeyCode MapKey(SDL_Keycode sym) {
    // SDL uses the character code as the keycode of these keys, and the cast relies on KeyCode
    // having the same values.
    if (sym >= 0 && sym < 128) return static_cast<KeyCode>(sym);
    // Both enums must number F1 to F12 without gaps: F5 becomes KeyCode::F1 + 4. The keypad digits
    // 1 to 9 work the same way; keypad 0 comes after 9 in SDL, so the switch handles it.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_PAUSE: return KeyCode::Pause;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
        default: return KeyCode::None;
    }
}

KeyCode MapMouseButton(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
        case SDL_BUTTON_X1: return KeyCode::Mouse3;
        case SDL_BUTTON_X2: return KeyCode::Mouse4;
        default: return KeyCode::None;
    }
}

// The bit of GamepadState for an SDL controller button, or -1.
int MapControllerButton(uint8_t button) {
    // The fixed numbers must agree with the button order of the standard gamepad layout, where bit
    // 0 is "buttonSouth" and bit 9 "rightStickPress".
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 6;
        case SDL_CONTROLLER_BUTTON_START: return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadState::DPAD_UP_BIT;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadState::DPAD_DOWN_BIT;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadState::DPAD_LEFT_BIT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadState::DPAD_RIGHT_BIT;
        default: return -1;
    }
}

// The raw range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1 and is
// raised to -1.
float AxisValue(int16_t raw) { return std::fmax(-1.0f, static_cast<float>(raw) / 32767.0f); }

struct ControllerCloser {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

// Has a constant initial value, so it is already null before the module's constructor stores its
// own address here.
InputModule* instance = nullptr;
InputModule module;
// Runs at program start, after the module above it is constructed; the order of these definitions
// matters.
const bool registered = [] {
    Application::AddModule(&module, ModuleSlot::Input);
    return true;
}();

}  // namespace

struct InputModule::Sdl {
    struct Controller {
        std::unique_ptr<SDL_GameController, ControllerCloser> handle;
        // Not owned here: it comes from InputSystem::AddDevice and is given back through
        // RemoveDevice.
        Gamepad* pad = nullptr;
        // The running state of the controller. An event changes one button or axis, and the rest
        // must survive because the whole record is sent.
        GamepadState state;
        bool dirty = false;
    };
    bool initialised = false;
    bool controllersReady = false;
    bool rescan = true;
    std::map<SDL_JoystickID, Controller> controllers;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> pointer id
    std::vector<SDL_Event> queued;

    ~Sdl() {
        // The handles must be closed before the subsystem shuts down; left to the member's own
        // destructor, they would be closed after it.
        controllers.clear();
        if (controllersReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void Init() {
        if (initialised) return;
        // Set before the attempt, so a failure is logged once and not retried every frame.
        initialised = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
            return;
        }
        controllersReady = true;
    }

    void Open(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        // A controller can be reported twice, by the scan in Poll and by its own added event; the
        // instance id keeps it from being opened again.
        if (controllers.count(id)) return;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) return;
        Controller entry;
        entry.handle.reset(c);
        InputDeviceDescription d;
        d.interfaceName = "SDL";
        const char* name = SDL_GameControllerName(c);
        d.product = name ? name : "";
        d.capabilities["vendorId"] = SDL_GameControllerGetVendor(c);
        d.capabilities["productId"] = SDL_GameControllerGetProduct(c);
        entry.pad = InputSystem::AddDevice(d);
        controllers[id] = std::move(entry);
    }

    void Close(SDL_JoystickID id) {
        auto it = controllers.find(id);
        if (it == controllers.end()) return;
        // The device goes first, while the entry that holds its pointer still exists; erasing the
        // entry then closes the SDL handle.
        InputSystem::RemoveDevice(it->second.pad);
        controllers.erase(it);
    }

    // Scales from window units to screen pixels and flips y, since SDL counts down from the top.
    // In an 800x600 window on a 1600x1200 screen, (100, 50) becomes (200, 1100). An unknown window
    // or one without a size leaves the scale at 1.
    static Vector2 ToScreen(uint32_t windowId, int x, int y) {
        float sx = 1, sy = 1;
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            if (ww > 0 && wh > 0) {
                sx = static_cast<float>(Screen::Width()) / static_cast<float>(ww);
                sy = static_cast<float>(Screen::Height()) / static_cast<float>(wh);
            }
        }
        return {static_cast<float>(x) * sx, static_cast<float>(Screen::Height()) - static_cast<float>(y) * sy};
    }

    // The lowest id that no finger holds and no sample still shows: a finger lifted
    // this frame keeps its sample (with its release) until the next frame, so a new
    // finger landing in the same frame must not take it over.
    int FingerId(SDL_FingerID finger) {
        auto it = fingers.find(finger);
        if (it != fingers.end()) return it->second;
        int id = 0;
        for (bool taken = true; taken; ++id) {
            taken = Pointers::Find(id) != nullptr ||
                    std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == id; });
            // Leaves before the loop's increment, so the id stays on the free one: with 0 and 1
            // taken, the result is 2.
            if (!taken) break;
        }
        fingers[finger] = id;
        return id;
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Repeats of a held key are dropped, so holding a key counts as one press.
                if (e.key.repeat) break;
                const KeyCode k = MapKey(e.key.keysym.sym);
                if (k != KeyCode::None) Input::ApplyKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT: Input::ApplyText(e.text.text); break;
            case SDL_MOUSEMOTION:
                // SDL can also report a touch as mouse input. Those copies are skipped, here and
                // for the buttons, because the finger events already cover the touch.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::ApplyMouseMove(ToScreen(e.motion.windowID, e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const KeyCode k = MapMouseButton(e.button.button);
                if (k != KeyCode::None) Input::ApplyKey(k, down);
                const Vector2 p = ToScreen(e.button.windowID, e.button.x, e.button.y);
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // The left button acts as pointer -1, which cannot clash with the finger ids,
                    // as those start at 0. Other buttons just update the mouse position.
                    Input::ApplyPointer(-1, p, down);
                } else {
                    Input::ApplyMouseMove(p);
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The reverse case: touch events that SDL makes out of mouse input are skipped.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // Finger positions run from 0 to 1 with y downwards, so (0.25, 0.25) on a
                // 1600x1200 screen becomes (400, 900).
                const Vector2 p{e.tfinger.x * static_cast<float>(Screen::Width()),
                                (1.0f - e.tfinger.y) * static_cast<float>(Screen::Height())};
                const int id = FingerId(e.tfinger.fingerId);
                Input::ApplyPointer(id, p, e.type != SDL_FINGERUP);
                // Forgotten only after the release is applied, as the release needs the finger's
                // id.
                if (e.type == SDL_FINGERUP) fingers.erase(e.tfinger.fingerId);
                break;
            }
            // For an added controller "which" is a device index, for a removed one it is an
            // instance id, which is why Open and Close take different values.
            case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                auto it = controllers.find(e.cbutton.which);
                const int bit = MapControllerButton(e.cbutton.button);
                if (it == controllers.end() || bit < 0) break;
                it->second.state.WithBit(bit, e.type == SDL_CONTROLLERBUTTONDOWN);
                it->second.dirty = true;
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                auto it = controllers.find(e.caxis.which);
                if (it == controllers.end()) break;
                GamepadState& s = it->second.state;
                const float v = AxisValue(e.caxis.value);
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX: s.leftStickX = v; break;
                    case SDL_CONTROLLER_AXIS_LEFTY: s.leftStickY = -v; break;  // SDL: down is positive
                    case SDL_CONTROLLER_AXIS_RIGHTX: s.rightStickX = v; break;
                    case SDL_CONTROLLER_AXIS_RIGHTY: s.rightStickY = -v; break;
                    // Triggers rest at 0, so negative values are cut off.
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: s.leftTrigger = std::fmax(0.0f, v); break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: s.rightTrigger = std::fmax(0.0f, v); break;
                    default: break;
                }
                it->second.dirty = true;
                break;
            }
            default: break;
        }
    }

    void Drain(uint32_t first, uint32_t last) {
        SDL_Event events[64];
        for (;;) {
            const int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, first, last);
            for (int i = 0; i < n; ++i) Handle(events[i]);
            // A batch that is not full means the range is empty: 130 events come as 64, 64 and 2.
            // An error returns -1 and ends the loop as well.
            if (n < 64) break;
        }
    }

    void FlushQueued() {
        std::vector<SDL_Event> events;
        // Swapped out first, so an event queued during handling waits for the next flush instead
        // of changing the list being walked.
        events.swap(queued);
        for (const SDL_Event& e : events) Handle(e);
        QueueDirty();
    }

    void QueueDirty() {
        // Changes gathered since the last call go out as one state event per controller, carrying
        // the latest values.
        for (auto& [id, c] : controllers) {
            if (!c.dirty) continue;
            InputSystem::QueueStateEvent(c.pad, c.state);
            c.dirty = false;
        }
    }

    void Poll() {
        Init();
        if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
        if (rescan && controllersReady) {
            rescan = false;
            // Picks up controllers that were connected before polling began or that Reset has
            // closed.
            for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
        }
        // The four ranges adjoin and take keyboard, mouse, controller and touch events in that
        // order; arrival order is kept within a range but not between them. Events outside, such
        // as window events, stay in SDL's queue. Nothing here pumps SDL, so just events already
        // queued are seen.
        Drain(SDL_KEYDOWN, SDL_MOUSEMOTION - 1);
        Drain(SDL_MOUSEMOTION, SDL_JOYAXISMOTION - 1);
        Drain(SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1);
        Drain(SDL_FINGERDOWN, SDL_DOLLARGESTURE - 1);
        QueueDirty();
    }
};

InputModule::InputModule() : sdl_(std::make_unique<Sdl>()) { instance = this; }

InputModule::~InputModule() {
    // Leaves the pointer alone if another module has registered itself since.
    if (instance == this) instance = nullptr;
}

// Requires a living module, since the pointer is dereferenced without a check.
InputModule& InputModule::Instance() { return *instance; }

void InputModule::BeginFrame() {
    Input::BeginFrame();
    ScriptedInput::Apply();
    sdl_->FlushQueued();
    // Headless runs skip SDL's own queue, but scripted and queued events still reach the input
    // above.
    if (!Application::IsHeadless()) sdl_->Poll();
    Input::EndEvents();
    // Must follow all event sources, so that the actions see the complete input of this frame.
    InputAction::UpdateAll();
}

// Stores a copy; it takes effect in the next BeginFrame, ahead of the polled events.
void InputModule::QueueEvent(const SDL_Event& event) { sdl_->queued.push_back(event); }

void InputModule::Reset() {
    // The input system's reset removes the devices of the open controllers; they are
    // opened again (and get new devices) on the next frame.
    ScriptedInput::Reset();
    Input::Reset();
    InputAction::ResetAll();
    // Closes the handles and drops the device pointers before InputSystem::Reset removes the
    // devices, so no entry is left pointing at a removed one.
    sdl_->controllers.clear();
    sdl_->fingers.clear();
    sdl_->queued.clear();
    InputSystem::Reset();
    // Controllers that stay plugged in cause no new added event, so the scan has to find them
    // again.
    sdl_->rescan = true;
}

}  // namespace engine
