#pragma once
// A device profile standing in for this machine. The screen is the real one (in a
// headless run it was set to the profile's size when the profile was chosen); the
// profile's unsafe margins are scaled to it, so that a window of another size still
// has the notch in the same place.
#include "engine/device/DeviceFacts.hpp"
#include "engine/device/DeviceProfile.hpp"

namespace engine {

class SimulatedDeviceFacts : public DeviceFacts {
public:
    explicit SimulatedDeviceFacts(DeviceProfile profile) : profile_(std::move(profile)) {}

    const DeviceProfile& Profile() const { return profile_; }

    std::string Name() const override { return profile_.name; }
    bool IsAndroid() const override { return profile_.IsAndroid(); }
    int ProcessorCount() const override { return profile_.processorCount; }
    int SystemMemorySize() const override { return profile_.systemMemorySize; }
    int GraphicsMemorySize() const override { return profile_.graphicsMemorySize; }
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    ScreenRect SafeArea() const override;

private:
    DeviceProfile profile_;
};

}  // namespace engine
