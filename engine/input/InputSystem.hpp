#pragma once
// The device layer: registered gamepad layouts with their device matchers, the
// connected devices, and raw state records queued for them. A device that a layout's
// matcher accepts is created as that layout's class (the best match wins, the latest
// registration on a tie); any other gamepad gets the standard layout. Queued state
// records apply at the start of the next frame's input update.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Gamepad.hpp"
#include "engine/input/InputControlLayout.hpp"
#include "engine/input/InputDeviceMatcher.hpp"

namespace engine {

class InputSystem {
public:
    using Factory = std::function<std::unique_ptr<Gamepad>()>;

    // False (and logged) when the layout does not resolve.
    static bool RegisterLayout(const InputControlLayout& layout, const InputDeviceMatcher& matcher, Factory factory);
    template <class T>
    static bool RegisterLayout(const InputControlLayout& layout, const InputDeviceMatcher& matcher) {
        return RegisterLayout(layout, matcher, [] { return std::unique_ptr<Gamepad>(std::make_unique<T>()); });
    }
    static bool HasLayout(const std::string& name);
    // The layout name a device with this description would get.
    static std::string MatchLayout(const InputDeviceDescription& description);

    static Gamepad* AddDevice(const InputDeviceDescription& description);
    static void RemoveDevice(InputDevice* device);
    static const std::vector<Gamepad*>& Gamepads();

    // Queues a whole state record of the device's format; false (and logged) when the
    // format or size does not fit or the device is unknown.
    static bool QueueStateEvent(InputDevice* device, uint32_t format, const void* data, size_t size);
    template <class S>
    static bool QueueStateEvent(InputDevice* device, const S& state) {
        return QueueStateEvent(device, S::FORMAT, &state, sizeof(S));
    }

    // Input module: applies the queued records.
    static void Update();
    // Removes every device and layout.
    static void Reset();
};

}  // namespace engine
