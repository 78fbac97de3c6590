#pragma once
// A circle of a radius (scaled by the larger of its object's x and y scale) around the
// offset.
#include <box2d/b2_circle_shape.h>

#include "engine/physics/Collider2D.hpp"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void Reflect(Reflector& r) override;

protected:
    bool IsCircle() const override { return true; }
    const b2Shape& MakeShape(const Placement& p) override;
    Bounds2D WorldBounds(Vector2 center, float angle, Vector2 scale) const override;

private:
    float radius_ = 0.5f;
    b2CircleShape shape_;
};

}  // namespace engine
