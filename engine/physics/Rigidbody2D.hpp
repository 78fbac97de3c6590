#pragma once
// A Box2D body on this object. Colliders on the object and on its children without a
// body of their own are its shapes. No gravity; linear drag is Box2D's linear damping
// (v *= 1 / (1 + dt x drag) each step), so a constant acceleration a settles at the
// speed a / drag.
//
// Position rule: after every step the world writes the body's position and rotation to
// the transform. A transform moved by code between steps moves the body there at the
// start of the next step (a teleport: velocity kept); SetPosition / SetRotation move
// body and transform at once. Kinematic and static bodies follow their transforms the
// same way.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/PhysicsBody.hpp"

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr bool defined = true;
    static std::vector<EnumEntry> Entries() { return {{0, "Dynamic"}, {1, "Kinematic"}, {2, "Static"}}; }
};

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    bool FixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);
    float Mass() const { return mass_; }
    void SetMass(float mass);

    // World position and rotation (degrees) of the body.
    Vector2 Position() const;
    void SetPosition(Vector2 position);
    float Rotation() const;
    void SetRotation(float degrees);

    bool IsAwake() const;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyMass();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float linearDrag_ = 0;
    bool fixedRotation_ = false;
    float mass_ = 1;
    Vector2 velocity_;  // kept while the body does not exist
    PhysicsBody body_;
};

}  // namespace engine
