/*
 * Turns a box size into a Box2D polygon in the body's frame and into an axis-aligned box in the
 * world. Sizes are held at zero or more, whether set by code or read from content.
 */
#include "engine/physics/BoxCollider2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D);

namespace {
// Box2D cannot give a box of no area a mass; the thinnest box it gets is this thick.
constexpr float MIN_HALF_SIZE = 0.0005f;
}  // namespace

void BoxCollider2D::SetSize(Vector2 size) {
    const Vector2 clamped{std::max(0.0f, size.x), std::max(0.0f, size.y)};
    if (clamped.x == size_.x && clamped.y == size_.y) return;
    size_ = clamped;
    ShapeChanged();
}

void BoxCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r("size", size_);
    // Reading writes size_ directly, past SetSize, so the clamp is repeated here.
    if (r.Reading()) size_ = {std::max(0.0f, size_.x), std::max(0.0f, size_.y)};
}

const b2Shape& BoxCollider2D::MakeShape(const Placement& p) {
    // The absolute value lets a mirrored object keep a valid box: size 2 at scale -3 gives a half
    // size of 3.
    const float hx = std::max(MIN_HALF_SIZE, 0.5f * size_.x * std::fabs(p.scale.x));
    const float hy = std::max(MIN_HALF_SIZE, 0.5f * size_.y * std::fabs(p.scale.y));
    shape_.SetAsBox(hx, hy, b2Vec2(p.center.x, p.center.y), p.angle);
    shapeExtents_ = {hx, hy};
    return shape_;
}

Bounds2D BoxCollider2D::WorldBounds(Vector2 center, float angle, Vector2 scale) const {
    const float hx = 0.5f * size_.x * std::fabs(scale.x);
    const float hy = 0.5f * size_.y * std::fabs(scale.y);
    const float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
    // Each world axis collects the share of both half sizes: 2 by 1 turned 90 degrees gives 1 by
    // 2.
    return {center, {c * hx + s * hy, s * hx + c * hy}};
}

}  // namespace engine
