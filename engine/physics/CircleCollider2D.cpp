/*
 * Turns a radius into a Box2D circle in the body's frame and into a world box, by the same scale
 * rule in both places.
 */
#include "engine/physics/CircleCollider2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(CircleCollider2D);

void CircleCollider2D::SetRadius(float radius) {
    const float clamped = std::max(0.0f, radius);
    if (clamped == radius_) return;
    radius_ = clamped;
    ShapeChanged();
}

void CircleCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r("radius", radius_);
    if (r.Reading()) radius_ = std::max(0.0f, radius_);
}

const b2Shape& CircleCollider2D::MakeShape(const Placement& p) {
    // A circle cannot become an ellipse, so one scale must serve: radius 0.5 at scale (2, -3)
    // gives 1.5.
    const float r = radius_ * std::max(std::fabs(p.scale.x), std::fabs(p.scale.y));
    shape_.m_p.Set(p.center.x, p.center.y);
    shape_.m_radius = r;
    shapeExtents_ = {r, r};
    return shape_;
}

// The angle goes unused, since turning a circle leaves its box unchanged.
Bounds2D CircleCollider2D::WorldBounds(Vector2 center, float, Vector2 scale) const {
    const float r = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return {center, {r, r}};
}

}  // namespace engine
