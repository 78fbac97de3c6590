/*
 * Keeps a component's motion settings and its Box2D body in step. Setters record the value in the
 * component or its transform first, then pass it on if a body exists, so they work with or without
 * one. Getters for velocity, position and rotation prefer the body and otherwise use the stored
 * velocity or the transform. Changes of type, fixed rotation or mass end in ApplyMass, which puts
 * the designer's mass over the one Box2D works out from the shapes.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include <algorithm>

#include <box2d/b2_body.h>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody2D);

namespace {
// Lowest mass accepted, so a dynamic body is not given a zero or negative mass.
constexpr float MIN_MASS = 0.0001f;

b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
}  // namespace

Rigidbody2D::Rigidbody2D() { TakeNoContactHooks(); }

// Takes the component out of the world if it still has a body, so the world is not left with a
// body whose component is gone.
Rigidbody2D::~Rigidbody2D() {
    if (body_.body) PhysicsWorld::Instance().RigidbodyOff(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (!body_.body) return;
    // Box2D recomputes mass data when a body's type changes, so ApplyMass has to come after this.
    PhysicsWorld::Instance().SetBodyType(body_, ToBox2D(type));
    ApplyMass();
}

Vector2 Rigidbody2D::Velocity() const {
    if (!body_.body) return velocity_;
    const b2Vec2& v = body_.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    velocity_ = velocity;
    if (body_.body) body_.body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag_ = std::max(0.0f, drag);
    if (body_.body) body_.body->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (!body_.body) return;
    body_.body->SetFixedRotation(fixed);
    ApplyMass();
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = std::max(MIN_MASS, mass);
    ApplyMass();
}

Vector2 Rigidbody2D::Position() const {
    if (!body_.body) return GetTransform()->Position().XY();
    const b2Vec2& p = body_.body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    if (!body_.body) return GetTransform()->Rotation();
    return body_.body->GetAngle() * RAD2DEG;
}

void Rigidbody2D::SetPosition(Vector2 position) {
    Transform* t = GetTransform();
    t->SetPosition(Vector3(position, t->Position().z));
    if (!body_.body) return;
    PhysicsWorld::Instance().Teleport(body_, position, body_.body->GetAngle());
    // Read back from the transform rather than from the argument, so the recorded value equals
    // what the transform now reports.
    body_.syncedPosition = t->Position().XY();
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform* t = GetTransform();
    t->SetRotation(degrees);
    if (!body_.body) return;
    const b2Vec2 p = body_.body->GetPosition();
    PhysicsWorld::Instance().Teleport(body_, {p.x, p.y}, degrees * DEG2RAD);
    body_.syncedRotation = t->Rotation();
}

bool Rigidbody2D::IsAwake() const { return body_.body && body_.body->IsAwake(); }

// Does nothing without a dynamic body, as only those have a mass in Box2D; mass_ still holds the
// value for later.
void Rigidbody2D::ApplyMass() {
    b2Body* b = body_.body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Box2D's mass from the solid shapes (density 1) gives the centre and the spread;
    // the designer's mass scales it.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // Box2D gives and takes inertia about the body's origin, so the part due to the centre's
    // offset, mass x c2, comes off before scaling and goes back on with the new mass. Mass 4, I 6
    // and centre (1, 0) leave 2 about the centre; for a designer mass of 2 the factor is 0.5,
    // giving 1, and out.I is 1 + 2 x 1 = 3.
    const float c2 = b2Dot(md.center, md.center);
    // Without solid shapes the mass can be 0, and the factor stays 1 to avoid the division.
    const float factor = md.mass > 0 ? mass_ / md.mass : 1.0f;
    const float centralI = (md.I - md.mass * c2) * factor;
    b2MassData out;
    out.mass = mass_;
    out.center = md.center;
    out.I = centralI > 0 ? centralI + mass_ * c2 : 0.0f;
    b->SetMassData(&out);
}

void Rigidbody2D::Reflect(Reflector& r) {
    r("bodyType", bodyType_);
    r("linearDrag", linearDrag_);
    r("fixedRotation", fixedRotation_);
    r("mass", mass_);
    // Reading writes the fields directly, past the setters, so their limits are applied again
    // here.
    if (r.Reading()) {
        linearDrag_ = std::max(0.0f, linearDrag_);
        mass_ = std::max(MIN_MASS, mass_);
    }
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Instance().RigidbodyOn(*this); }
void Rigidbody2D::OnDisable() { PhysicsWorld::Instance().RigidbodyOff(*this); }

}  // namespace engine
