#pragma once
// The base of the 2D colliders. A collider is a fixture of the nearest body at or above
// its object (its geometry placed by its object's transform relative to the body's);
// with no Rigidbody2D above it, it gets a static body of its own that follows its
// transform. Its object's layer decides what it touches (the collision matrix), and as
// in Box2D two colliders touch only when one of them is on a dynamic body.
//
// A collider switched off (disabled, its object deactivated or destroyed) leaves its
// contacts without exit events and gets no further events, also within the batch
// being dispatched; switched on again it starts with fresh contacts (enter again).
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Bounds2D.hpp"
#include "engine/physics/PhysicsBody.hpp"

class b2Fixture;
class b2Shape;

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // In the object's local space.
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    // The world box around the collider's shape as its transform places it now.
    Bounds2D Bounds() const;
    // The Rigidbody2D this collider belongs to (none for a collider with a static body
    // of its own, or one that is switched off).
    Rigidbody2D* AttachedRigidbody() const;
    // On and part of the world.
    bool IsInWorld() const { return fixture_ != nullptr; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape in body space, from its placement there.
    struct Placement {
        Vector2 center;    // the offset's point, in body space
        float angle = 0;   // radians, relative to the body
        Vector2 scale{1, 1};
        bool operator==(const Placement&) const = default;
    };
    // Writes the shape for the placement into circle or polygon storage and returns it.
    virtual const b2Shape& MakeShape(const Placement& p) = 0;
    // The world box of the shape for a world placement.
    virtual Bounds2D WorldBounds(Vector2 center, float angle, Vector2 scale) const = 0;
    virtual bool IsCircle() const = 0;
    // A size or shape field changed: rebuild the fixture when in the world. A setter
    // given the value it holds calls nothing: remaking the same fixture would only
    // churn the broad phase and drop its contacts' warm start (a pooled monster sets
    // the same sizes at every take).
    void ShapeChanged();
    // The shape's size in body space as MakeShape last made it: the radius twice for a
    // circle, the half sizes for a box.
    Vector2 shapeExtents_;

private:
    friend class PhysicsWorld;
    friend struct QueryAccess;

    Placement ComputePlacement() const;

    // World bookkeeping; the fields read for every contact come first.
    b2Fixture* fixture_ = nullptr;
    uint32_t incarnation_ = 0;  // new each time the collider enters the world
    int32_t slot_ = -1;
    Rigidbody2D* attachedRigidbody_ = nullptr;
    GameObject* bodyObject_ = nullptr;
    struct Pair {
        int32_t otherSlot;
        uint32_t otherIncarnation;
        uint32_t lastStep;
        bool trigger;
    };
    std::vector<Pair> pairs_;  // touching pairs this collider owns (lower incarnation)
    uint32_t refreshedStep_ = 0;   // the step in which refreshedCount_ pairs were seen
    uint32_t refreshedCount_ = 0;
    PhysicsBody* attached_ = nullptr;
    GameObject* attachedParent_ = nullptr;
    bool live_ = false;  // OnEnable ran without its OnDisable
    bool isTrigger_ = false;
    int fixtureLayer_ = 0;
    Vector2 offset_;
    Placement placement_;
    uint64_t serial_ = 0;  // creation order: queries return colliders in it
    PhysicsBody ownBody_;  // used when no Rigidbody2D is above
};

}  // namespace engine
