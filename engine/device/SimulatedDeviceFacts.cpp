/*
 * Answers screen queries for a simulated device from the real screen's size, fitting the profile's
 * safe margins to it.
 */
#include "engine/device/SimulatedDeviceFacts.hpp"

#include "engine/core/Screen.hpp"

namespace engine {

int SimulatedDeviceFacts::ScreenWidth() const { return Screen::Width(); }
int SimulatedDeviceFacts::ScreenHeight() const { return Screen::Height(); }

// A profile 2400 wide with safeLeft 100, shown in a window 1200 wide, gives sx 0.5 and a left edge
// at 50.
ScreenRect SimulatedDeviceFacts::SafeArea() const {
    const float sx = static_cast<float>(Screen::Width()) / static_cast<float>(profile_.screenWidth);
    const float sy = static_cast<float>(Screen::Height()) / static_cast<float>(profile_.screenHeight);
    const float left = static_cast<float>(profile_.safeLeft) * sx;
    const float bottom = static_cast<float>(profile_.safeBottom) * sy;
    return {left, bottom, static_cast<float>(profile_.screenWidth - profile_.safeLeft - profile_.safeRight) * sx,
            static_cast<float>(profile_.screenHeight - profile_.safeTop - profile_.safeBottom) * sy};
}

}  // namespace engine
