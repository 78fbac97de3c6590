#pragma once
// What a collision hook is told: the collider it touched and its own side.
namespace engine {

class Collider2D;
class Rigidbody2D;

struct Collision2D {
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // this side's collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body (none for a collider without one)
    Rigidbody2D* otherRigidbody = nullptr;  // this side's body
};

}  // namespace engine
