#pragma once
// How a gamepad's controls sit in its raw state record. A layout names a state format
// (four characters), the record's size and a list of control items; a control item
// places one control (or a child such as "leftStick/y") at a byte offset and bit with
// a format ("BIT", "FLT", "VEC2") and optional parameters: "invert" negates,
// "clamp=1" limits to [clampMin, clampMax], "clamp=3" replaces a value outside that
// range with clampConstant (clamping comes before inversion). A child's offset is
// relative to its parent's. Items apply when one of their variants is one of the
// layout's (an item without variants always applies). Controls without an item take
// the standard definition relative to their parent.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The standard controls of a gamepad.
enum class GamepadControl : int {
    ButtonSouth,
    ButtonEast,
    ButtonWest,
    ButtonNorth,
    LeftShoulder,
    RightShoulder,
    Select,
    Start,
    LeftStickPress,
    RightStickPress,
    LeftTrigger,
    RightTrigger,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftStickX,
    LeftStickY,
    LeftStickUp,
    LeftStickDown,
    LeftStickLeft,
    LeftStickRight,
    RightStickX,
    RightStickY,
    RightStickUp,
    RightStickDown,
    RightStickLeft,
    RightStickRight,
    Count
};
constexpr int GAMEPAD_CONTROL_COUNT = static_cast<int>(GamepadControl::Count);

// "buttonSouth", "leftStick/up" ...
const char* GamepadControlPath(GamepadControl control);

struct InputControlItem {
    std::string name;
    int offset = -1;  // bytes; -1: the standard place
    int bit = -1;     // -1: the standard bit
    int sizeInBits = 0;
    std::string format;
    std::string variants;  // ";"-separated
    std::string parameters;
    std::string displayName;
};

constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(d));
}

// One control resolved to where and how it is read.
struct ResolvedControl {
    bool present = false;
    int offset = 0;
    int bit = 0;
    int sizeInBits = 1;
    bool isFloat = false;
    bool invert = false;
    int clamp = 0;  // 0 none, 1 clamp, 3 constant outside the range
    float clampMin = 0, clampMax = 0, clampConstant = 0;
    std::string displayName;

    float Read(const uint8_t* state, size_t size) const;
};

class InputControlLayout {
public:
    InputControlLayout() = default;
    InputControlLayout(std::string name, uint32_t stateFormat, size_t stateSize)
        : name_(std::move(name)), stateFormat_(stateFormat), stateSize_(stateSize) {}

    const std::string& Name() const { return name_; }
    uint32_t StateFormat() const { return stateFormat_; }
    size_t StateSize() const { return stateSize_; }
    void SetVariants(std::string variants) { variants_ = std::move(variants); }
    const std::string& Variants() const { return variants_; }

    InputControlLayout& AddControl(InputControlItem item);
    const std::vector<InputControlItem>& Controls() const { return controls_; }

    // Every standard control resolved against this layout; problems (an unknown
    // control, a place outside the record) are appended to errors.
    std::array<ResolvedControl, GAMEPAD_CONTROL_COUNT> Resolve(std::vector<std::string>& errors) const;

    // The layout of the engine's own gamepad record (GamepadState).
    static const InputControlLayout& Standard();

private:
    bool Applies(const InputControlItem& item) const;
    const InputControlItem* Find(const std::string& name) const;

    std::string name_;
    uint32_t stateFormat_ = 0;
    size_t stateSize_ = 0;
    std::string variants_;
    std::vector<InputControlItem> controls_;
};

}  // namespace engine
