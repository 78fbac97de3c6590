#pragma once
// Position (z is depth), rotation about z in degrees and a 3D local scale, relative to
// the parent's transform.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Transform : public Component {
public:
    Transform() { TakeNoContactHooks(); }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // Turns about the object's own position; positive is counter-clockwise.
    void Rotate(float degrees) { localRotation_ += degrees; }
    // The product of the scales up the hierarchy (no shear is represented).
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 TransformDirection(Vector2 local) const;

    Transform* Parent() const;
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
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
    static inline uint64_t reparentCount_ = 0;
};

}  // namespace engine
