#pragma once
// What a renderer needs to draw one frame: the device and the camera's mapping from
// world units to target pixels (SDL's pixels: origin at the top left, y down).
#include "engine/core/Math.hpp"

namespace engine {

class RenderDevice;

struct RenderContext {
    RenderDevice* device = nullptr;
    int width = 0;
    int height = 0;
    Vector2 cameraCenter;
    float pixelsPerUnit = 1;

    Vector2 ToPixel(Vector2 world) const {
        return {(world.x - cameraCenter.x) * pixelsPerUnit + width * 0.5f,
                height * 0.5f - (world.y - cameraCenter.y) * pixelsPerUnit};
    }
    // The visible world rectangle, for culling.
    float ViewHalfWidth() const { return width * 0.5f / pixelsPerUnit; }
    float ViewHalfHeight() const { return height * 0.5f / pixelsPerUnit; }
};

}  // namespace engine
