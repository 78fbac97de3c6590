#pragma once
// What the game may ask about the device it runs on, behind one interface: this
// machine's real facts (SystemDeviceFacts) or a simulated device profile
// (SimulatedDeviceFacts), so that the code paths of other devices run here too.
#include <string>

namespace engine {

// A rectangle of the screen in pixels, origin bottom left, y up.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

class DeviceFacts {
public:
    virtual ~DeviceFacts() = default;
    // "this machine" or the profile's name.
    virtual std::string Name() const = 0;
    virtual bool IsAndroid() const = 0;
    virtual int ProcessorCount() const = 0;
    // Megabytes; 0 when unknown.
    virtual int SystemMemorySize() const = 0;
    virtual int GraphicsMemorySize() const = 0;
    // The screen in pixels (the window's drawable area, or the headless target).
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // The part of the screen clear of notches and rounded corners.
    virtual ScreenRect SafeArea() const = 0;
};

}  // namespace engine
