#pragma once
// Position (z is depth), rotation about z in degrees and a 3D local scale, relative to
// the parent's transform. The world pose is kept once worked out: every local change
// and every re-parenting marks the transform and all below it for a new one, so that
// reading positions of thousands of objects every frame costs no walk up the parents.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// A 2D affine map (rotation, scale, translation) plus an independent depth axis.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;  // x' = a x + c y + tx ; y' = b x + d y + ty
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;
};

class Transform : public Component {
public:
    Transform() { TakeNoContactHooks(); }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        if (p.x != localPosition_.x || p.y != localPosition_.y) CountPoseEdit();
        PlaceLocally(p);
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        if (degrees != localRotation_) CountPoseEdit();
        localRotation_ = degrees;
        Moved();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        if (s.x != localScale_.x || s.y != localScale_.y) CountPoseEdit();
        localScale_ = s;
        Moved();
    }

    Vector3 Position() const {
        if (!dirty_) return {world_.matrix.tx, world_.matrix.ty, world_.matrix.tz};
        return WorkOutPosition();
    }
    void SetPosition(Vector3 world);
    float Rotation() const { return dirty_ ? WorkOutRotation() : world_.rotation; }
    void SetRotation(float worldDegrees);
    // Turns about the object's own position; positive is counter-clockwise.
    void Rotate(float degrees) {
        if (degrees != 0) CountPoseEdit();
        localRotation_ += degrees;
        Moved();
    }
    // The physics writing a body's own motion back to its object: as SetPosition and
    // SetRotation, but not counted in PoseEdits (the body's colliders move with it).
    void SetPositionFromBody(Vector3 world);
    void SetRotationFromBody(float worldDegrees);
    // Counts the changes of the flat pose (x, y, rotation, x and y scale) of this
    // transform and of every one below it, those written back from a body aside: a
    // system that keeps what it worked out from the poses below an object (a body's
    // collider shapes) looks again only when this moves on. A change of depth alone
    // is not counted.
    uint32_t PoseEdits() const { return poseEdits_; }
    // The product of the scales up the hierarchy (no shear is represented).
    Vector3 LossyScale() const { return dirty_ ? WorkOutScale() : world_.scale; }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 TransformDirection(Vector2 local) const;

    Transform* Parent() const { return parent_; }
    // Moves the object under another parent (nullptr: a root of its scene). With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    Transform* Child(size_t i) const;
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    // Counts re-parentings: a system that keeps where objects sit in the hierarchy
    // (physics bodies of child colliders) looks again when it changes.
    static uint64_t ReparentCount() { return reparentCount_; }

    void Reflect(Reflector& r) override;

private:
    friend class GameObject;

    struct World {
        Affine2D matrix;
        float rotation = 0;
        Vector3 scale{1, 1, 1};
    };

    // This transform and all below it need their world poses worked out again.
    void Moved() {
        if (!dirty_) MarkDirty();
    }
    void MarkDirty();
    // Marks every transform below for a new world pose, this one aside.
    void MarkBelow();
    void CountPoseEdit();
    // Takes a new local position. A kept pose takes the new position in place, as a
    // move changes nothing else of it: bodies write their objects every step and
    // depth is written on most objects every frame, and marking those poses stale had
    // them worked out again by the next reader, often within the same step.
    void PlaceLocally(Vector3 local);
    // The local position for a world one, under the current parent.
    Vector3 LocalFor(Vector3 world) const;
    // Read for every world pose below a parent, mostly clean: the check stays inline.
    const World& Cached() const { return dirty_ ? WorkOutPose() : world_; }
    const World& WorkOutPose() const;
    Vector3 WorkOutPosition() const;
    float WorkOutRotation() const;
    Vector3 WorkOutScale() const;

    // The parent object's transform, kept with every change of the object's parent:
    // each world pose read or written below a pooled object's parent asks for it.
    Transform* parent_ = nullptr;
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
    // A dirty transform has only dirty ones below it, so marking stops where it finds one.
    mutable bool dirty_ = true;
    // Every transform below is dirty: marking this one need not visit its children (a
    // body moved every step would otherwise touch each child's memory every step).
    // Cleared when a child's pose is worked out.
    mutable bool subtreeDirty_ = false;
    uint32_t poseEdits_ = 0;
    mutable World world_;
    static inline uint64_t reparentCount_ = 0;
};

}  // namespace engine
