#pragma once
// The engine module that owns the Box2D world. Each fixed step: transforms moved by
// code reach their bodies, the world steps, bodies write their poses to their
// transforms, and the contacts of the step are dispatched to the components (trigger
// enter, stay, exit, then collision enter, stay, exit).
//
// Contacts are tracked as pairs of colliders, not of Box2D fixtures: after each step the
// touching contacts are compared with the pairs of the step before, so a fixture remade
// for a resize, a layer change or a new body keeps its pairs (they stay), while a
// collider switched off loses its pairs without events. Game code never runs inside
// b2World::Step, so fixtures and bodies change at once, outside the world lock.
//
// Every body is in the main world, with every solid shape. Triggers of a layer group
// that meets only itself sit in a world of the group (see LayerGroups), on a shadow of
// their body that holds its pose: those worlds only look for pairs and test them, at
// the poses the main world's step starts from, so their contacts are the ones one
// world would have found, and nothing in the main world looks at them.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/core/Application.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerGroups.hpp"
#include "engine/physics/PhysicsSettings.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
struct PhysicsBody;

// Where the last fixed step's time went, in seconds: the transforms' way in and out
// of the world, Box2D's own step, telling the step's contacts apart (enter, stay,
// exit) and delivering them to the components.
struct PhysicsStepTimes {
    double sync = 0;
    double world = 0;
    double contacts = 0;
    double delivery = 0;
};

// The fixtures made and destroyed since the last reset, and what remade them: each
// one is a proxy in and out of Box2D's broad phase, for benchmarks and tests to count.
// A fixture made or destroyed other than by a rebuild came from a collider or body
// switched on or off.
struct PhysicsFixtureCounts {
    uint64_t made = 0;
    uint64_t destroyed = 0;
    uint64_t shapeRebuilds = 0;      // a collider's size, offset or trigger flag changed
    uint64_t placementRebuilds = 0;  // at a step: its placement on the body or its layer changed
    uint64_t refilterRebuilds = 0;   // at a step: the collision matrix changed
};

class PhysicsWorld : public EngineModule {
public:
    static PhysicsWorld& Instance();

    void PhysicsStep(float dt) override;
    void Reset() override;

    // The main world, created on first use.
    b2World& World();
    bool HasWorld() const { return world_ != nullptr; }
    // The worlds by number (0 is the main world; see LayerGroups), or null for one not
    // made yet.
    int WorldCount() const { return static_cast<int>(worlds_.size()); }
    b2World* WorldAt(int i) const { return worlds_[static_cast<size_t>(i)].get(); }
    // False for the world that is only searched. The others after the main world are
    // stepped with no time before it: they only find and test pairs.
    bool IsStepped(int i) const { return groups_.Stepped(i); }
    // Every fixture whose broad-phase box overlaps the box, in every world.
    void QueryAABB(b2QueryCallback& callback, const b2AABB& box) const;

    PhysicsSettings& Settings() { return settings_; }
    void SettingsChanged();

    // Components.
    void RigidbodyOn(Rigidbody2D& rb);
    void RigidbodyOff(Rigidbody2D& rb);
    void ColliderOn(Collider2D& c);
    void ColliderOff(Collider2D& c);
    enum class RebuildCause : uint8_t { Shape, Placement, Refilter };
    void RebuildFixture(Collider2D& c, RebuildCause cause = RebuildCause::Shape);
    void SetBodyType(PhysicsBody& b, int type);
    // Moves a body and wakes what it may now touch.
    void Teleport(PhysicsBody& b, Vector2 position, float radians);
    // A collider that exists but is not in the world is never looked up again.
    Collider2D* Resolve(int32_t slot, uint32_t incarnation) const;
    uint64_t NextSerial() { return ++serial_; }
    const PhysicsStepTimes& LastStepTimes() const { return stepTimes_; }
    const PhysicsFixtureCounts& FixtureCounts() const { return fixtureCounts_; }
    // How often a collider's list of touching pairs outgrew its room when no room
    // given back by another collider was large enough: each time made a new list.
    uint64_t PairListsGrown() const { return pairListsGrown_; }

    static constexpr int32_t VELOCITY_ITERATIONS = 8;
    static constexpr int32_t POSITION_ITERATIONS = 3;

private:
    class Filter : public b2ContactFilter {
    public:
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
        PhysicsSettings* settings = nullptr;
    };
    static int LayerOf(const b2Fixture& f);
    enum Kind : uint8_t { TRIGGER_ENTER, TRIGGER_STAY, TRIGGER_EXIT, COLLISION_ENTER, COLLISION_STAY, COLLISION_EXIT };
    struct Event {
        int32_t slotA;
        uint32_t incA;
        int32_t slotB;
        uint32_t incB;
        // The colliders' objects when collected: only a hint for fetching ahead, never
        // read through (a handler may have destroyed them by then).
        const void* hintA;
        const void* hintB;
    };

    void SyncToWorld();
    void SyncFromWorld();
    void CollectContacts();
    // Ends the owner's pairs not seen this step: exits for those whose other side is
    // still on, nothing for the rest.
    void EndPairs(Collider2D& owner);
    void Dispatch();
    template <Kind K>
    void DispatchKind();
    // False when either side was switched off meanwhile.
    template <Kind K>
    bool Deliver(Collider2D& self, uint32_t selfInc, Collider2D& other, uint32_t otherInc);
    static bool StillOn(const Collider2D& c, uint32_t incarnation);
    void AddBody(PhysicsBody& b);
    void RemoveBody(PhysicsBody& b);
    void CreateBody(PhysicsBody& b, int type, Vector2 position, float radians);
    void CreateFixture(Collider2D& c, PhysicsBody& b);
    void DestroyFixture(Collider2D& c);
    void CheckSweeps();
    void DestroyBody(PhysicsBody& b);
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);
    void WakeAround(PhysicsBody& b);
    bool MayReachRestingBody(const b2AABB& box) const;
    void NoteRestingBody(const b2Body& body);
    b2World& WorldNumber(int i);
    b2Body& Shadow(PhysicsBody& b, int world);
    void PlaceShadows(PhysicsBody& b, b2Vec2 moved = b2Vec2(0, 0));
    void FollowShadows(PhysicsBody& b, b2Vec2 moved);
    void StepGroup(b2World& w);
    void NoteSolid(int layer);
    void Regroup();
    void CollectFrom(b2World& w);
    PhysicsBody* FindBodyFor(const Collider2D& c) const;
    // Adds a pair to the owner's list; a full list takes over a larger room that a
    // collider switched off gave back, before it makes one.
    void AddPair(Collider2D& owner, const Collider2D& other, bool trigger);
    // A collider switched off with a grown list gives it back for others, and keeps a
    // list of the usual room.
    void GiveBackPairRoom(Collider2D& c);
    // The body the collider belongs on now: the nearest one above, else its own.
    PhysicsBody* WantedBody(Collider2D& c) const;

    b2World* world_ = nullptr;  // worlds_[0]
    std::vector<std::unique_ptr<b2World>> worlds_;
    Filter filter_;
    PhysicsSettings settings_;
    bool refilterAll_ = false;
    // Layers that held a solid shape since the last reset or settings change: their
    // groups stay in the main world.
    uint32_t solidLayers_ = 0;
    LayerGroups groups_;
    bool regroup_ = false;  // some fixtures are in a world their layer no longer has
    // The broad-phase boxes of the shapes of bodies that were asleep or near rest after
    // the last step, while they are known (and few).
    static constexpr size_t RESTING_BOXES = 128;
    std::vector<b2AABB> restingBoxes_;
    bool restingKnown_ = false;
    // Box2D sweeps for impacts only where a dynamic body meets a solid shape on a body
    // that is not dynamic: with no such shape in the main world the sweep finds nothing
    // and is skipped. Not known after anything that may have taken the last one away.
    bool sweepsKnown_ = false;
    bool sweepsNeeded_ = true;
    std::vector<PhysicsBody*> bodies_;
    std::vector<Collider2D*> slots_;
    // One bit a slot: its collider owns pairs, and (for this step's collection only)
    // every one of them was seen touching again. After the collection only colliders
    // with the first bit and not the second can have pairs that ended: a crowd's
    // thousands of colliders are then passed over a word at a time, not one by one.
    std::vector<uint64_t> pairsHeld_;
    std::vector<uint64_t> pairsSeen_;
    std::vector<int32_t> shadowProxies_;  // by slot: a shadow's fixture's broad-phase proxy
    std::vector<int32_t> freeSlots_;
    std::array<std::vector<Event>, 6> events_;
    std::vector<Collider2D*> scratch_;
    uint32_t step_ = 0;
    uint64_t seenReparents_ = 0;  // Transform::ReparentCount at the last sync
    uint64_t seenLayerEdits_ = 0;  // GameObject::LayerEdits at the last sync
    uint32_t incarnations_ = 0;
    uint64_t serial_ = 0;
    PhysicsStepTimes stepTimes_;
    PhysicsFixtureCounts fixtureCounts_;
    // Pair lists not in use: grown ones given back by colliders switched off, and ones
    // of the usual room left by colliders that took a grown one. A clump's worth of
    // grown lists is made once, however many pooled colliders take turns in clumps.
    std::vector<std::vector<Collider2D::Pair>> grownPairRoom_;
    std::vector<std::vector<Collider2D::Pair>> usualPairRoom_;
    uint64_t pairListsGrown_ = 0;
};

}  // namespace engine
