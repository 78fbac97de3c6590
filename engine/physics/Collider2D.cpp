/*
 * Holds what box and circle colliders share and passes their changes to PhysicsWorld. Enabling and
 * disabling switch the collider on and off there, and a changed trigger flag, offset or size
 * rebuilds its fixture. ComputePlacement works out the pose in the body's frame that a subclass's
 * MakeShape takes.
 */
#include "engine/physics/Collider2D.hpp"

#include <box2d/b2_fixture.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

Collider2D::Collider2D() : serial_(PhysicsWorld::Instance().NextSerial()) { TakeNoContactHooks(); }

Collider2D::~Collider2D() {
    // Covers a collider destroyed while still switched on, so the world does not keep a pointer to
    // it.
    if (live_) PhysicsWorld::Instance().ColliderOff(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    if (offset.x == offset_.x && offset.y == offset_.y) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (fixture_) PhysicsWorld::Instance().RebuildFixture(*this);
}

Bounds2D Collider2D::Bounds() const {
    const Transform* t = GetTransform();
    // Without a transform the offset is taken as a world point, unturned and unscaled.
    if (!t) return WorldBounds(offset_, 0, {1, 1});
    const Vector3 s = t->LossyScale();
    return WorldBounds(t->TransformPoint(Vector3(offset_, 0)).XY(), t->Rotation() * DEG2RAD, {s.x, s.y});
}

Rigidbody2D* Collider2D::AttachedRigidbody() const { return attachedRigidbody_; }

Collider2D::Placement Collider2D::ComputePlacement() const {
    const Transform* t = GetTransform();
    const Vector3 s = t->LossyScale();
    Placement p;
    p.scale = {s.x, s.y};
    const GameObject* bodyObject = attached_ ? attached_->object : GetGameObject();
    // On the body's own object both share one frame, so the angle stays 0 and only the scale is
    // applied to the offset.
    if (bodyObject == GetGameObject()) {
        p.center = {offset_.x * s.x, offset_.y * s.y};
        return p;
    }
    // A collider below its body: where its offset point and its turn lie in the body's frame.
    const Transform* bt = bodyObject->GetTransform();
    const Vector2 d = t->TransformPoint(Vector3(offset_, 0)).XY() - bt->Position().XY();
    const float br = bt->Rotation() * DEG2RAD;
    const float cs = std::cos(br), sn = std::sin(br);
    // Turns the world difference back by the body's rotation: with the body at 90 degrees, a point
    // 2 above it, d = (0, 2), lands at (2, 0) in its frame.
    p.center = {cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
    p.angle = (t->Rotation() - bt->Rotation()) * DEG2RAD;
    return p;
}

void Collider2D::Reflect(Reflector& r) {
    r("isTrigger", isTrigger_);
    r("offset", offset_);
}

void Collider2D::OnEnable() { PhysicsWorld::Instance().ColliderOn(*this); }
void Collider2D::OnDisable() { PhysicsWorld::Instance().ColliderOff(*this); }

}  // namespace engine
