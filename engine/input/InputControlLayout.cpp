/*
 * Works out where each gamepad control sits in a raw state record, and reads its value from those
 * bytes. Resolve walks the control paths in enum order, looks up an item for each through Find and
 * Applies, fills gaps from ChildRule, applies the parameter text and stores a ResolvedControl that
 * Read can use without the layout. Find falls back to the Standard layout, so a custom layout
 * needs just the items that differ. A control with bad parameters or a place outside the record is
 * reported and left absent, and an absent control reads as 0.
 */
#include "engine/input/InputControlLayout.hpp"

#include <cstring>
#include <sstream>

namespace engine {
namespace {

// Indexed by the value of GamepadControl, so the order must follow the enum exactly; a swapped
// pair would silently read one control under the other's name.
constexpr const char* PATHS[GAMEPAD_CONTROL_COUNT] = {
    "buttonSouth",     "buttonEast",     "buttonWest",     "buttonNorth",     "leftShoulder",   "rightShoulder",
    "select",          "start",          "leftStickPress", "rightStickPress", "leftTrigger",    "rightTrigger",
    "dpad/up",         "dpad/down",      "dpad/left",      "dpad/right",      "leftStick/x",    "leftStick/y",
    "leftStick/up",    "leftStick/down", "leftStick/left", "leftStick/right", "rightStick/x",   "rightStick/y",
    "rightStick/up",   "rightStick/down", "rightStick/left", "rightStick/right",
};

// Trims spaces around each part and drops blank parts, so "invert, clamp=1," gives "invert" and
// "clamp=1", and an empty text gives an empty list.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) {
        const auto b = part.find_first_not_of(' ');
        const auto e = part.find_last_not_of(' ');
        if (b != std::string::npos) out.push_back(part.substr(b, e - b + 1));
    }
    return out;
}

// The whole string has to be a number: "1x" and "" both fail. The output is written even on
// failure, so callers must check the result first.
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && end != s.c_str();
}

// Applies "invert", "clamp", "clampMin", "clampMax", "clampConstant".
bool ApplyParameters(const std::string& parameters, ResolvedControl& c, std::string& error) {
    // Parameters apply from left to right, so a repeated key takes its last value. Those before a
    // bad one have already changed the control when this fails; Resolve then discards it.
    for (const std::string& p : Split(parameters, ',')) {
        const auto eq = p.find('=');
        const std::string key = p.substr(0, eq);
        // A key without "=" gets an empty value, which means true for "invert" and fails the
        // number test for the clamp keys, ending in the error branch.
        const std::string value = eq == std::string::npos ? std::string() : p.substr(eq + 1);
        float f = 0;
        if (key == "invert") {
            if (value.empty() || value == "true") {
                c.invert = true;
            } else if (value == "false") {
                c.invert = false;
            } else {
                error = "bad value of invert: " + value;
                return false;
            }
        } else if (key == "clamp" && ParseFloat(value, f)) {
            c.clamp = static_cast<int>(f);
        } else if (key == "clampMin" && ParseFloat(value, f)) {
            c.clampMin = f;
        } else if (key == "clampMax" && ParseFloat(value, f)) {
            c.clampMax = f;
        } else if (key == "clampConstant" && ParseFloat(value, f)) {
            c.clampConstant = f;
        } else {
            error = "bad parameter \"" + p + "\"";
            return false;
        }
    }
    return true;
}

struct ChildDefault {
    std::string parent;
    int relativeOffset;
    int bitStep;  // dpad children: bit of the parent + this
    const char* parameters;
    bool fromY;
};

// The standard definition of a child relative to its parent.
ChildDefault ChildRule(GamepadControl c) {
    // The four directions are halves of an axis turned positive. With a stick y of -0.6, "down"
    // clamps to [-1, 0] and inverts to 0.6, while "up" clamps to [0, 1] and gives 0. The dpad rows
    // serve two forms: the offset and parameters are for a dpad stored as two floats, the bit step
    // for one stored as bits.
    switch (c) {
        case GamepadControl::LeftStickX: return {"leftStick", 0, 0, "", false};
        case GamepadControl::LeftStickY: return {"leftStick", 4, 0, "", true};
        case GamepadControl::LeftStickUp: return {"leftStick", 4, 0, "clamp=1,clampMin=0,clampMax=1", true};
        case GamepadControl::LeftStickDown: return {"leftStick", 4, 0, "clamp=1,clampMin=-1,clampMax=0,invert", true};
        case GamepadControl::LeftStickLeft: return {"leftStick", 0, 0, "clamp=1,clampMin=-1,clampMax=0,invert", false};
        case GamepadControl::LeftStickRight: return {"leftStick", 0, 0, "clamp=1,clampMin=0,clampMax=1", false};
        case GamepadControl::RightStickX: return {"rightStick", 0, 0, "", false};
        case GamepadControl::RightStickY: return {"rightStick", 4, 0, "", true};
        case GamepadControl::RightStickUp: return {"rightStick", 4, 0, "clamp=1,clampMin=0,clampMax=1", true};
        case GamepadControl::RightStickDown: return {"rightStick", 4, 0, "clamp=1,clampMin=-1,clampMax=0,invert", true};
        case GamepadControl::RightStickLeft: return {"rightStick", 0, 0, "clamp=1,clampMin=-1,clampMax=0,invert", false};
        case GamepadControl::RightStickRight: return {"rightStick", 0, 0, "clamp=1,clampMin=0,clampMax=1", false};
        case GamepadControl::DpadUp: return {"dpad", 4, 0, "clamp=1,clampMin=0,clampMax=1", true};
        case GamepadControl::DpadDown: return {"dpad", 4, 1, "clamp=1,clampMin=-1,clampMax=0,invert", true};
        case GamepadControl::DpadLeft: return {"dpad", 0, 2, "clamp=1,clampMin=-1,clampMax=0,invert", false};
        case GamepadControl::DpadRight: return {"dpad", 0, 3, "clamp=1,clampMin=0,clampMax=1", false};
        // An empty parent tells Resolve that the control stands by itself and needs an item of its
        // own.
        default: return {"", 0, 0, "", false};
    }
}

}  // namespace

const char* GamepadControlPath(GamepadControl control) {
    const int i = static_cast<int>(control);
    return i >= 0 && i < GAMEPAD_CONTROL_COUNT ? PATHS[i] : "";
}

float ResolvedControl::Read(const uint8_t* state, size_t size) const {
    if (!present) return 0;
    float v = 0;
    if (isFloat) {
        // The size is checked on each read because the caller may pass a shorter record than the
        // one the layout was resolved against.
        if (static_cast<size_t>(offset) + 4 > size) return 0;
        // Copied rather than cast, since a layout may put a float at an unaligned offset.
        std::memcpy(&v, state + offset, 4);
    } else {
        // Bits count from the lowest bit of the byte at the offset and may run past it: offset 0
        // with bit 10 is bit 2 of byte 1.
        const size_t first = static_cast<size_t>(offset) * 8 + static_cast<size_t>(bit);
        // Rounds up to whole bytes, so one bit at position 10 needs (10 + 1 + 7) / 8 = 2 bytes.
        if ((first + static_cast<size_t>(sizeInBits) + 7) / 8 > size) return 0;
        uint32_t bits = 0;
        // The first bit read becomes the lowest of the result; a field wider than 32 bits
        // contributes its low 32.
        for (int i = 0; i < sizeInBits && i < 32; ++i) {
            const size_t b = first + static_cast<size_t>(i);
            if (state[b / 8] >> (b % 8) & 1u) bits |= 1u << i;
        }
        v = static_cast<float>(bits);
    }
    if (clamp == 1) {
        v = v < clampMin ? clampMin : (v > clampMax ? clampMax : v);
    } else if (clamp == 3) {
        if (v < clampMin || v > clampMax) v = clampConstant;
    }
    if (invert) v = -v;
    return v == 0 ? 0.0f : v;  // no negative zero out of an inverted rest position
}

InputControlLayout& InputControlLayout::AddControl(InputControlItem item) {
    controls_.push_back(std::move(item));
    return *this;
}

bool InputControlLayout::Applies(const InputControlItem& item) const {
    if (item.variants.empty()) return true;
    // A layout without variants matches no item that names some, so such items stay inactive until
    // SetVariants is called.
    const auto mine = Split(variants_, ';');
    for (const std::string& v : Split(item.variants, ';'))
        for (const std::string& m : mine)
            if (v == m) return true;
    return false;
}

// The pointer leads into the control list of this layout or of the standard one, so it must not be
// kept across a call to AddControl.
const InputControlItem* InputControlLayout::Find(const std::string& name) const {
    const InputControlItem* found = nullptr;
    for (const auto& item : controls_)
        if (item.name == name && Applies(item)) found = &item;  // later items override
    // The comparison with the standard layout ends the recursion when a name is unknown there too.
    if (!found && this != &Standard()) return Standard().Find(name);
    return found;
}

std::array<ResolvedControl, GAMEPAD_CONTROL_COUNT> InputControlLayout::Resolve(std::vector<std::string>& errors) const {
    std::array<ResolvedControl, GAMEPAD_CONTROL_COUNT> out{};
    // Every item must name a known control.
    for (const auto& item : controls_) {
        // The three parents are valid item names although they are missing from PATHS: they are
        // not read themselves, they just place their children.
        bool known = item.name == "leftStick" || item.name == "rightStick" || item.name == "dpad";
        for (const char* p : PATHS) known = known || item.name == p;
        if (!known) errors.push_back(name_ + ": unknown control \"" + item.name + "\"");
    }
    for (int i = 0; i < GAMEPAD_CONTROL_COUNT; ++i) {
        const auto control = static_cast<GamepadControl>(i);
        const std::string path = PATHS[i];
        const InputControlItem* item = Find(path);
        const ChildDefault rule = ChildRule(control);
        ResolvedControl r;
        std::string defaultParameters;
        if (rule.parent.empty()) {
            if (!item) continue;  // a layout without this button
            r.offset = item->offset < 0 ? 0 : item->offset;
            r.bit = item->bit < 0 ? 0 : item->bit;
            r.isFloat = item->format == "FLT";
            r.sizeInBits = item->sizeInBits > 0 ? item->sizeInBits : 1;
        } else {
            const InputControlItem* parent = Find(rule.parent);
            if (!parent && !item) continue;
            const int parentOffset = parent && parent->offset >= 0 ? parent->offset : 0;
            const int parentBit = parent && parent->bit >= 0 ? parent->bit : 0;
            // A dpad in any format but "VEC2" is taken as four neighbouring bits.
            const bool bitDpad = rule.parent == "dpad" && parent && parent->format != "VEC2";
            if (bitDpad) {
                r.offset = parentOffset;
                // With the standard dpad at bit 10, up, down, left and right land on bits 10, 11,
                // 12 and 13.
                r.bit = parentBit + rule.bitStep;
                r.isFloat = false;
            } else {
                // With the left stick at byte 4, its y axis lands at 4 + 4 = 8.
                r.offset = parentOffset + rule.relativeOffset;
                r.isFloat = true;
                // Set for the float form alone; a single bit is already 0 or 1 and needs no
                // clamping or inversion.
                defaultParameters = rule.parameters;
            }
            r.sizeInBits = 1;
            if (item) {
                // An item's offset replaces the default step from the parent, while its bit is
                // used as given, without adding the parent's bit.
                if (item->offset >= 0) r.offset = parentOffset + item->offset;
                if (item->bit >= 0) r.bit = item->bit;
                if (!item->format.empty()) r.isFloat = item->format == "FLT";
                if (item->sizeInBits > 0 && !r.isFloat) r.sizeInBits = item->sizeInBits;
            }
        }
        // An item's own parameters replace the default text as a whole. An item for
        // "leftStick/down" that sets just "clamp=1" therefore loses the default range and the
        // inversion.
        const std::string& parameters = item && !item->parameters.empty() ? item->parameters : defaultParameters;
        std::string error;
        if (!ApplyParameters(parameters, r, error)) {
            errors.push_back(name_ + ": " + path + ": " + error);
            continue;
        }
        if (item) r.displayName = item->displayName;
        // The same arithmetic as in Read, so a control accepted here can be read from any record
        // of the full state size. A float at byte 8 ends at 12; bit 13 ends at byte 2.
        const size_t end = r.isFloat ? static_cast<size_t>(r.offset) + 4
                                     : (static_cast<size_t>(r.offset) * 8 + static_cast<size_t>(r.bit) +
                                        static_cast<size_t>(r.sizeInBits) + 7) / 8;
        if (end > stateSize_) {
            errors.push_back(name_ + ": " + path + ": outside the state record");
            continue;
        }
        // Set last, after the checks have passed; the paths that skip ahead leave the default
        // entry, which is not present.
        r.present = true;
        out[static_cast<size_t>(i)] = r;
    }
    return out;
}

}  // namespace engine

namespace engine {

const InputControlLayout& InputControlLayout::Standard() {
    // Built on the first call and shared from then on, so references and item pointers into it
    // stay valid while the program runs.
    static const InputControlLayout layout = [] {
        // Matches GamepadState: buttons at byte 0, then six floats.
        InputControlLayout l("Gamepad", FourCC('G', 'P', 'A', 'D'), 28);
        const char* buttons[] = {"buttonSouth", "buttonEast",   "buttonWest",     "buttonNorth",    "leftShoulder",
                                 "rightShoulder", "select", "start", "leftStickPress", "rightStickPress"};
        // The ten buttons take bits 0 to 9 in this order, which MapControllerButton in the input
        // module relies on; the dpad follows with bits 10 to 13.
        for (int b = 0; b < 10; ++b) l.AddControl({buttons[b], 0, b, 1, "BIT", "", "", ""});
        l.AddControl({"dpad", 0, 10, 4, "BIT", "", "", ""});
        // Each stick is two floats of 4 bytes, so the sticks fill bytes 4 to 19, and the triggers
        // at 20 and 24 end exactly at the record size of 28.
        l.AddControl({"leftStick", 4, 0, 64, "VEC2", "", "", ""});
        l.AddControl({"rightStick", 12, 0, 64, "VEC2", "", "", ""});
        l.AddControl({"leftTrigger", 20, 0, 32, "FLT", "", "clamp=1,clampMin=0,clampMax=1", ""});
        l.AddControl({"rightTrigger", 24, 0, 32, "FLT", "", "clamp=1,clampMin=0,clampMax=1", ""});
        return l;
    }();
    return layout;
}

}  // namespace engine
