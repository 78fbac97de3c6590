/*
 * Answers overlap and circle-cast queries and edits the layer collision matrix. A query works in
 * two stages: the physics world offers fixtures near an axis-aligned box around the query, then
 * exact circle and box tests here decide. Each query clears the caller's results first and sorts
 * them at the end, so their order does not depend on how Box2D walks its tree. Matrix changes end
 * with SettingsChanged, which tells the world about them.
 */
#include "engine/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {
namespace {

// A collider's shape as it lies in the world now.
struct Shape {
    bool circle;
    Vector2 center;
    float angle;  // radians
    Vector2 half;  // circle: the radius in x
};

// Turns v by minus the angle whose cosine and sine are c and s, which brings a world vector into a
// turned box's frame.
Vector2 Unrotate(Vector2 v, float c, float s) { return {c * v.x + s * v.y, -s * v.x + c * v.y}; }

bool CircleCircle(Vector2 a, float ra, Vector2 b, float rb) {
    // Squares are compared to spare a root, which holds because radii are not negative. Touching
    // counts: radii 1 and 2 with centres 3 apart give 9 <= 9.
    return (a - b).SqrMagnitude() <= (ra + rb) * (ra + rb);
}

bool CircleBox(Vector2 c, float r, const Shape& box) {
    const float cs = std::cos(box.angle), sn = std::sin(box.angle);
    const Vector2 d = Unrotate(c - box.center, cs, sn);
    // In the box's frame, clamping gives the box point nearest to the circle's centre. A centre
    // inside is its own nearest point, so the distance is 0 and even a radius of 0 overlaps.
    const Vector2 nearest{std::clamp(d.x, -box.half.x, box.half.x), std::clamp(d.y, -box.half.y, box.half.y)};
    return (d - nearest).SqrMagnitude() <= r * r;
}

// Separating axes of two turned boxes.
bool BoxBox(const Shape& a, const Shape& b) {
    // The order matters below: axes 0 and 1 are the sides of a, 2 and 3 those of b.
    const Vector2 axes[4] = {{std::cos(a.angle), std::sin(a.angle)}, {-std::sin(a.angle), std::cos(a.angle)},
                             {std::cos(b.angle), std::sin(b.angle)}, {-std::sin(b.angle), std::cos(b.angle)}};
    const Vector2 d = b.center - a.center;
    for (const Vector2& axis : axes) {
        const float ra = a.half.x * std::fabs(Vector2::Dot(axes[0], axis)) + a.half.y * std::fabs(Vector2::Dot(axes[1], axis));
        const float rb = b.half.x * std::fabs(Vector2::Dot(axes[2], axis)) + b.half.y * std::fabs(Vector2::Dot(axes[3], axis));
        // A gap along one axis proves the boxes apart, and for two rectangles these four
        // directions are enough. Boxes that just touch pass, as the test is strict.
        if (std::fabs(Vector2::Dot(d, axis)) > ra + rb) return false;
    }
    return true;
}

bool Overlaps(const Shape& a, const Shape& b) {
    if (a.circle && b.circle) return CircleCircle(a.center, a.half.x, b.center, b.half.x);
    if (a.circle) return CircleBox(a.center, a.half.x, b);
    if (b.circle) return CircleBox(b.center, b.half.x, a);
    return BoxBox(a, b);
}

// Where a ray from o along unit u first enters a circle; false when it misses.
bool RayCircle(Vector2 o, Vector2 u, Vector2 center, float r, float& t) {
    const Vector2 m = o - center;
    const float b = Vector2::Dot(m, u);
    const float c = m.SqrMagnitude() - r * r;
    // Outside the circle (c > 0) and heading away from its centre (b > 0): no hit ahead.
    if (c > 0 && b > 0) return false;
    const float disc = b * b - c;
    if (disc < 0) return false;
    // The smaller root is the entry point; it is negative when o lies inside, hence the clamp to
    // 0. From 5 to the left of a circle of radius 2, b = -5, c = 21 and disc = 4, so t = 3. This
    // short form of the quadratic needs u to be of unit length.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// Where a ray from o along u first enters the box |x| <= h.x, |y| <= h.y.
bool RayBox(Vector2 o, Vector2 u, Vector2 h, float& t) {
    // Starting tMin at 0 discards boxes behind the origin and gives 0 for an origin inside.
    float tMin = 0, tMax = std::numeric_limits<float>::max();
    const float oc[2] = {o.x, o.y}, uc[2] = {u.x, u.y}, hc[2] = {h.x, h.y};
    for (int i = 0; i < 2; ++i) {
        // Nearly parallel to this pair of sides, the ray never crosses them, and dividing would
        // blow up. It is either between them all along or misses.
        if (std::fabs(uc[i]) < 1e-12f) {
            if (std::fabs(oc[i]) > hc[i]) return false;
            continue;
        }
        float t1 = (-hc[i] - oc[i]) / uc[i], t2 = (hc[i] - oc[i]) / uc[i];
        if (t1 > t2) std::swap(t1, t2);
        // Keeps the stretch of ray inside both pairs of sides. From (-5, 0) along +x against half
        // sizes (1, 1), x gives 4 to 6 and y is skipped, so t = 4.
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    t = tMin;
    return true;
}

// The first distance at which a circle of radius r moving from o along unit u touches
// the shape (o lies outside the shape grown by r).
bool CastAgainst(Vector2 o, float r, Vector2 u, const Shape& s, float& t) {
    // A moving circle touches a shape when its centre reaches that shape grown by r, so the cast
    // becomes a ray.
    if (s.circle) return RayCircle(o, u, s.center, s.half.x + r, t);
    // The box grown by r: two crossed boxes and four corner circles.
    const float cs = std::cos(s.angle), sn = std::sin(s.angle);
    // Turning keeps lengths, so distances found in the box's frame hold in the world too.
    const Vector2 lo = Unrotate(o - s.center, cs, sn), lu = Unrotate(u, cs, sn);
    bool hit = false;
    float best = std::numeric_limits<float>::max(), ti = 0;
    // Each box grows along one axis only. Growing both at once would fill the corners out to
    // squares and report hits too early there; the circles below give the rounded corners.
    if (RayBox(lo, lu, {s.half.x + r, s.half.y}, ti)) hit = true, best = std::min(best, ti);
    if (RayBox(lo, lu, {s.half.x, s.half.y + r}, ti)) hit = true, best = std::min(best, ti);
    const Vector2 corners[4] = {{s.half.x, s.half.y}, {-s.half.x, s.half.y}, {s.half.x, -s.half.y}, {-s.half.x, -s.half.y}};
    for (const Vector2& k : corners)
        if (RayCircle(lo, lu, k, r, ti)) hit = true, best = std::min(best, ti);
    // On a miss this is the largest float, so t has meaning only when the result is true.
    t = best;
    return hit;
}

template <class F>
class Query : public b2QueryCallback {
public:
    explicit Query(F f) : f_(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        f_(fixture);
        // True keeps Box2D searching; false would end the search at this fixture.
        return true;
    }

private:
    F f_;
};

// Calls f for each fixture the broad phase reports for the box. Box2D keeps its boxes larger than
// the shapes, so f must still test exactly. With no world f is not called and the query finds
// nothing.
template <class F>
void ForEachCandidate(const b2AABB& box, F&& f) {
    PhysicsWorld& w = PhysicsWorld::Instance();
    if (!w.HasWorld()) return;
    Query q(std::forward<F>(f));
    w.QueryAABB(q, box);
}

b2AABB Box(Vector2 lo, Vector2 hi) {
    b2AABB b;
    b.lowerBound.Set(lo.x, lo.y);
    b.upperBound.Set(hi.x, hi.y);
    return b;
}

bool CreatedBefore(const Collider2D* a, const Collider2D* b);

}  // namespace

// Collider internals reached by the queries.
struct QueryAccess {
    // Having a fixture is not enough: a collider about to be destroyed, or on an inactive object,
    // is left out. The fixture test also guards WorldShape, which reads the attached body, so
    // callers run this first.
    static bool Candidate(const Collider2D& c, LayerMask mask) {
        return c.fixture_ && !c.IsDestroyRequested() && c.GetGameObject()->ActiveInHierarchy() &&
               mask.Contains(c.GetGameObject()->Layer());
    }
    static Shape WorldShape(const Collider2D& c) {
        // The body's own pose: a trigger's shadow may lag behind it within its box.
        const b2Transform& xf = c.attached_->body->GetTransform();
        const b2Vec2 p = b2Mul(xf, b2Vec2(c.placement_.center.x, c.placement_.center.y));
        // The extents already include the object's scale from MakeShape, so only the pose is added
        // here.
        return {c.IsCircle(), {p.x, p.y}, xf.q.GetAngle() + c.placement_.angle, c.shapeExtents_};
    }
    static uint64_t Serial(const Collider2D& c) { return c.serial_; }
};

namespace {
bool CreatedBefore(const Collider2D* a, const Collider2D* b) { return QueryAccess::Serial(*a) < QueryAccess::Serial(*b); }

// Relies on the fixture's user data holding the address of its Collider2D.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
}  // namespace

int Physics2D::OverlapCircleAll(Vector2 center, float radius, LayerMask mask, std::vector<Collider2D*>& results) {
    results.clear();
    // A negative radius becomes 0, which makes the query a point test.
    radius = std::max(0.0f, radius);
    const Shape query{true, center, 0, {radius, radius}};
    ForEachCandidate(Box(center - Vector2{radius, radius}, center + Vector2{radius, radius}), [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (QueryAccess::Candidate(*c, mask) && Overlaps(query, QueryAccess::WorldShape(*c))) results.push_back(c);
    });
    std::sort(results.begin(), results.end(), CreatedBefore);
    return static_cast<int>(results.size());
}

int Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, LayerMask mask,
                             std::vector<Collider2D*>& results) {
    results.clear();
    // The angle comes in degrees and is kept in radians. Negative sizes count by their absolute
    // value.
    const Shape query{false, center, angle * DEG2RAD, {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f}};
    const float cs = std::fabs(std::cos(query.angle)), sn = std::fabs(std::sin(query.angle));
    // The upright box around the turned query: size (4, 2) at 90 degrees reaches 1 in x and 2 in
    // y.
    const Vector2 ext{cs * query.half.x + sn * query.half.y, sn * query.half.x + cs * query.half.y};
    ForEachCandidate(Box(center - ext, center + ext), [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (QueryAccess::Candidate(*c, mask) && Overlaps(query, QueryAccess::WorldShape(*c))) results.push_back(c);
    });
    std::sort(results.begin(), results.end(), CreatedBefore);
    return static_cast<int>(results.size());
}

int Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask,
                             std::vector<RaycastHit2D>& results) {
    results.clear();
    radius = std::max(0.0f, radius);
    const Vector2 u = direction.Normalized();
    // A zero direction leaves nothing to sweep, so only shapes overlapped at the origin are
    // reported.
    const float length = u.IsZero() ? 0.0f : std::max(0.0f, distance);
    const Vector2 end = origin + u * length;
    // The box covers the circle at both ends of the path: radius 1 cast 5 along +x from (0, 0)
    // searches (-1, -1) to (6, 1).
    const Vector2 lo{std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
    const Vector2 hi{std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
    const Shape start{true, origin, 0, {radius, radius}};
    ForEachCandidate(Box(lo, hi), [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!QueryAccess::Candidate(*c, mask)) return;
        const Shape s = QueryAccess::WorldShape(*c);
        // A shape overlapped at the start is a hit at distance 0. Returning here also keeps
        // CastAgainst's condition that the origin lies outside the grown shape.
        if (Overlaps(start, s)) {
            results.push_back({c, 0.0f, origin});
            return;
        }
        float t = 0;
        // The candidate search may offer shapes beyond the end of the path, so t is checked
        // against the length. The point stored with a hit is the circle's centre at first touch,
        // not the contact point.
        if (length > 0 && CastAgainst(origin, radius, u, s, t) && t <= length)
            results.push_back({c, t, origin + u * t});
    });
    std::sort(results.begin(), results.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        // Equal distances, common among hits at 0, fall back to creation order, because std::sort
        // keeps no order among equals.
        if (a.distance != b.distance) return a.distance < b.distance;
        return CreatedBefore(a.collider, b.collider);
    });
    return static_cast<int>(results.size());
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld::Instance().Settings().Collides(layerA, layerB);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Also keeps the shifts below in range, as shifting by a negative count or by 32 or more is
    // undefined.
    if (layerA < 0 || layerA >= PhysicsSettings::LAYER_COUNT || layerB < 0 || layerB >= PhysicsSettings::LAYER_COUNT)
        return;
    PhysicsSettings& s = PhysicsWorld::Instance().Settings();
    // Both layers' masks change, to keep the matrix the same from either side: ignoring 3 and 5
    // clears bit 5 for layer 3 and bit 3 for layer 5.
    uint32_t a = s.CollisionMask(layerA), b = s.CollisionMask(layerB);
    if (ignore) {
        a &= ~(1u << layerB);
        b &= ~(1u << layerA);
    } else {
        a |= 1u << layerB;
        b |= 1u << layerA;
    }
    s.SetCollisionMask(layerA, a);
    if (layerA == layerB) b = a;
    s.SetCollisionMask(layerB, b);
    // Called once both masks are stored, so the world does not see a half-made change.
    PhysicsWorld::Instance().SettingsChanged();
}

// Built from Collides bit by bit, so it agrees with GetIgnoreLayerCollision for the same layers.
LayerMask Physics2D::GetLayerCollisionMask(int layer) {
    const PhysicsSettings& s = PhysicsWorld::Instance().Settings();
    uint32_t bits = 0;
    for (int j = 0; j < PhysicsSettings::LAYER_COUNT; ++j)
        if (s.Collides(layer, j)) bits |= 1u << j;
    return LayerMask(bits);
}

void Physics2D::ApplySettings(const PhysicsSettings& settings) {
    PhysicsWorld::Instance().Settings() = settings;
    // The names also go to LayerNames, where a LayerMask given as a list of names looks them up
    // when read.
    for (int i = 0; i < PhysicsSettings::LAYER_COUNT; ++i) LayerNames::Set(i, settings.LayerName(i));
    PhysicsWorld::Instance().SettingsChanged();
}

const PhysicsSettings& Physics2D::Settings() { return PhysicsWorld::Instance().Settings(); }

}  // namespace engine
