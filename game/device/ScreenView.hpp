#pragma once
// The world area the main camera shows: the world points of its viewport corners
// (0, 0) and (1, 1) at its near-plane distance. The camera is fitted to the screen
// first (CharacterCamera), whatever order the scene's components were created in, so
// that everything placed by this measure agrees with the camera the player sees.
#include <optional>

#include "engine/core/Math.hpp"

namespace Nocthar {

struct ScreenView {
    engine::Vector3 bottomLeft;
    engine::Vector3 topRight;
    float Width() const { return topRight.x - bottomLeft.x; }
    float Height() const { return topRight.y - bottomLeft.y; }

    // None (logged) without a main camera.
    static std::optional<ScreenView> Measure(const char* who);
};

}  // namespace Nocthar
