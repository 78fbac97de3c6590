#pragma once
// The world's record of one Box2D body: a Rigidbody2D's, or the static body of a
// collider that has no Rigidbody2D above it.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

class b2Body;

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct PhysicsBody {
    b2Body* body = nullptr;  // owned by the world; destroyed through PhysicsWorld
    Rigidbody2D* rigidbody = nullptr;
    GameObject* object = nullptr;
    // The transform's pose as the world last wrote or read it: a change means code moved it.
    Vector2 syncedPosition;
    float syncedRotation = 0;
    std::vector<Collider2D*> colliders;
    int32_t index = -1;  // in the world's body list
};

}  // namespace engine
