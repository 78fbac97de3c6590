#pragma once
// A device of the input system, described the way the platform reports it.
#include <cstdint>
#include <map>
#include <string>

namespace engine {

struct InputDeviceDescription {
    std::string interfaceName;  // "SDL", "Android", "Scripted" ...
    std::string product;
    std::string manufacturer;
    // Numeric facts of the device ("vendorId", "productId").
    std::map<std::string, int64_t> capabilities;
};

class InputSystem;

class InputDevice {
public:
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    int DeviceId() const { return deviceId_; }
    const InputDeviceDescription& Description() const { return description_; }
    // The product name, or the layout name when the platform gave none.
    const std::string& Name() const { return name_; }
    const std::string& LayoutName() const { return layoutName_; }

    // Called once after the device's layout is applied, before it is added.
    virtual void FinishSetup() {}
    // Called when the device is added and whenever it receives input.
    virtual void MakeCurrent() {}
    // Called when the device is removed, before it is destroyed.
    virtual void OnRemoved() {}

protected:
    InputDevice() = default;

private:
    friend class InputSystem;
    int deviceId_ = 0;
    InputDeviceDescription description_;
    std::string name_;
    std::string layoutName_;
};

}  // namespace engine
