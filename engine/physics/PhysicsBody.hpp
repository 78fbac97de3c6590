#pragma once
// The world's record of one Box2D body: a Rigidbody2D's, or the static body of a
// collider that has no Rigidbody2D above it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

class b2Body;

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct PhysicsBody {
    b2Body* body = nullptr;  // owned by the world; destroyed through PhysicsWorld
    Rigidbody2D* rigidbody = nullptr;
    GameObject* object = nullptr;
    Transform* transform = nullptr;  // the object's, kept so a sync reads one pointer less
    // The transform's pose as the world last wrote or read it: a change means code moved it.
    Vector2 syncedPosition;
    float syncedRotation = 0;
    // The body's pose as last handed to or taken from Box2D: a step that leaves it
    // where it was writes nothing back (a fixed rotation keeps the transform's own).
    Vector2 bodyPosition;
    float bodyAngle = 0;  // radians
    // What the colliders' shapes were last placed by: the pose edits at and below the
    // body's object, its scale and its turn. While these stay, no shape has moved.
    uint32_t placedEdits = 0;
    Vector2 placedScale;
    float placedRotation = 0;
    bool placed = false;
    // A static body never moves by itself: the way back from the world passes it by
    // without reading the Box2D body (a field of pick-ups is mostly these).
    bool isStatic = false;
    std::vector<Collider2D*> colliders;
    // The body's stand-ins in the worlds of layer groups, by world number (null where
    // it has no trigger; kept in the record, which a sync reads anyway, as a crowd has
    // one each). They were last put at shadowPosition / shadowAngle, and are
    // left there while the body's position stays within shadowPosition plus
    // [driftLow, driftHigh] and its angle stays: its shapes are then still inside the
    // shadows' boxes in the broad phase, so every pair they may form is found, and a
    // shadow is put at the body's pose before any pair of it is tested.
    static constexpr int WORLDS = 4;  // LayerGroups::MAX_WORLDS
    std::array<b2Body*, WORLDS> shadows{};
    uint8_t shadowCount = 0;
    Vector2 shadowPosition;
    float shadowAngle = 0;
    Vector2 driftLow, driftHigh;
    int32_t index = -1;  // in the world's body list
};

}  // namespace engine
