#pragma once
// Queries of the 2D world and the layer collision matrix.
//
// Queries take a layer mask (bit n: colliders whose object is on layer n), include
// triggers, skip colliders that are switched off, and write their results into the
// caller's list (cleared first; keep one list to allocate nothing per frame). Overlap
// results come in the colliders' creation order; cast results by distance, then in
// creation order. They test the exact circles and boxes, and see bodies where the last
// step or a Rigidbody2D position call put them: a transform moved by code reaches the
// world at the next step.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/PhysicsSettings.hpp"
#include "engine/physics/RaycastHit2D.hpp"

namespace engine {

class Collider2D;

class Physics2D {
public:
    // Every collider overlapping the circle.
    static int OverlapCircleAll(Vector2 center, float radius, LayerMask mask, std::vector<Collider2D*>& results);
    // Every collider overlapping the box of a size around a centre, turned by angle
    // degrees counter-clockwise.
    static int OverlapBoxAll(Vector2 center, Vector2 size, float angle, LayerMask mask,
                             std::vector<Collider2D*>& results);
    // Every collider that a circle moved from origin along direction (normalised here;
    // zero moves nothing) over distance touches, including those it overlaps at the start
    // (distance 0).
    static int CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask,
                             std::vector<RaycastHit2D>& results);

    // The collision matrix. Changing it re-filters every contact at the next step.
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    // The layers that a layer touches.
    static LayerMask GetLayerCollisionMask(int layer);

    // Layer names and matrix from settings (the layer names go to LayerNames). The
    // content file settings/physics.json is applied at start-up and at every reset.
    static void ApplySettings(const PhysicsSettings& settings);
    static const PhysicsSettings& Settings();
};

}  // namespace engine
