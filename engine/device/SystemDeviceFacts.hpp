#pragma once
// This machine as SDL and the system report it. Graphics memory is the largest video
// memory a DRM card reports in /sys (0 when none does, as with integrated or absent
// graphics); a desktop window has no notch, so the safe area is the whole screen.
#include "engine/device/DeviceFacts.hpp"

namespace engine {

class SystemDeviceFacts : public DeviceFacts {
public:
    std::string Name() const override { return "this machine"; }
    bool IsAndroid() const override;
    int ProcessorCount() const override;
    int SystemMemorySize() const override;
    int GraphicsMemorySize() const override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    ScreenRect SafeArea() const override;

    // Tests: the folder that holds the DRM cards ("" restores /sys/class/drm).
    static void SetDrmRoot(const std::string& path);
};

}  // namespace engine
