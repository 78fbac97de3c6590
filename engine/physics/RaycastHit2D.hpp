#pragma once
// One collider met by a cast.
#include "engine/core/Math.hpp"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    // How far along the cast the shape first touched it; 0 when it touched at the start.
    float distance = 0;
    // The centre of the cast shape at that distance.
    Vector2 centroid;
};

}  // namespace engine
