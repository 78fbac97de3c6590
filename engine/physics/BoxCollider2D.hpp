#pragma once
// A box of a size (scaled by its object's scale) centred on the offset, turned with its
// object.
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider2D.hpp"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size);

    void Reflect(Reflector& r) override;

protected:
    bool IsCircle() const override { return false; }
    const b2Shape& MakeShape(const Placement& p) override;
    Bounds2D WorldBounds(Vector2 center, float angle, Vector2 scale) const override;

private:
    Vector2 size_{1, 1};
    b2PolygonShape shape_;
};

}  // namespace engine
