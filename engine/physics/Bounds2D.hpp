#pragma once
// An axis-aligned box in world units: a centre and half sizes.
#include "engine/core/Math.hpp"

namespace engine {

struct Bounds2D {
    Vector2 center;
    Vector2 extents;

    Vector2 Size() const { return extents * 2.0f; }
    Vector2 Min() const { return center - extents; }
    Vector2 Max() const { return center + extents; }
};

}  // namespace engine
