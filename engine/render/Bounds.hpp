#pragma once
// An axis-aligned box in world units.
#include "engine/core/Math.hpp"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size
    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
};

}  // namespace engine
