#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <exception>
#include <string>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/core/Component.hpp"
#include "engine/core/HookCall.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {
namespace {

// A crowd monster in the thick of a fight owns pairs with its neighbours' legs and with
// every weapon trigger newer than itself over it: up to about 30 at 200 monsters
// with every weapon, so 32 keeps nearly every collider from ever growing its list.
constexpr size_t PAIRS_RESERVED = 32;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// A solid shape is what Box2D's impact sweep looks at; triggers it passes by.
bool HoldsSolid(const b2Body& body) {
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) return true;
    return false;
}

// Forced inline: GCC takes a function that only prefetches for one without effects
// and drops every call to it, so these must land in the loops as they stand.
[[gnu::always_inline]] inline void FetchLines(const void* p, size_t lines) {
    for (size_t line = 0; line < lines; ++line) __builtin_prefetch(static_cast<const char*>(p) + 64 * line);
}

// A crowd's body records, their transforms and their Box2D bodies lie far apart in
// memory: while body i is synced, the record sixteen on and the transform (and, coming
// back from the world, the Box2D body) eight on are fetched ahead.
[[gnu::always_inline]] inline void FetchAhead(const std::vector<PhysicsBody*>& bodies, size_t i, bool box2d) {
    if (i + 16 < bodies.size()) FetchLines(bodies[i + 16], 3);
    if (i + 8 < bodies.size()) {
        const PhysicsBody* b = bodies[i + 8];
        FetchLines(b->transform, 3);
        if (box2d && !b->isStatic) FetchLines(b->body, 2);
    }
}

// The settings file as read once; every reset goes back to it.
const PhysicsSettings& FileSettings() {
    static const PhysicsSettings s = [] {
        PhysicsSettings loaded;
        loaded.Load(PhysicsSettings::DEFAULT_PATH);
        return loaded;
    }();
    return s;
}

const bool registered = [] {
    PhysicsWorld& w = PhysicsWorld::Instance();
    Application::AddModule(&w, ModuleSlot::Physics);
    w.Reset();
    return true;
}();

class WakeQuery : public b2QueryCallback {
public:
    explicit WakeQuery(const b2Body* self) : self_(self) {}
    bool ReportFixture(b2Fixture* f) override {
        b2Body* b = f->GetBody();
        if (b != self_ && b->GetType() != b2_staticBody) b->SetAwake(true);
        return true;
    }

private:
    const b2Body* self_;
};

// The broad phase's box of one fixture's shape (its own fixture is among those it overlaps).
class FatBoxQuery {
public:
    FatBoxQuery(const b2BroadPhase& broadPhase, const b2Fixture& fixture) : broadPhase_(broadPhase), fixture_(fixture) {}
    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
        if (proxy->fixture != &fixture_) return true;
        box = broadPhase_.GetFatAABB(proxyId);
        this->proxy = proxyId;
        found = true;
        return false;
    }
    b2AABB box{};
    int32 proxy = -1;
    bool found = false;

private:
    const b2BroadPhase& broadPhase_;
    const b2Fixture& fixture_;
};

// The pairs a group world's broad phase reports, as Box2D's contact manager takes them,
// but those the matrix refuses are dropped on the two fixtures' layers first: in a
// crowd most pairs are one side's shapes over each other (hitbox on hitbox), and the
// manager would look through a body's contacts for each before its filter refused it.
// The filter is the same, so the same contacts are made, in the same order.
class GroupPairs {
public:
    GroupPairs(b2ContactManager& contacts, const PhysicsSettings& settings) : contacts_(contacts), settings_(settings) {}
    void AddPair(void* a, void* b) {
        const b2Fixture* fa = static_cast<const b2FixtureProxy*>(a)->fixture;
        const b2Fixture* fb = static_cast<const b2FixtureProxy*>(b)->fixture;
        if (!settings_.Collides(fa->GetFilterData().categoryBits, fb->GetFilterData().categoryBits)) return;
        contacts_.AddPair(a, b);
    }

private:
    b2ContactManager& contacts_;
    const PhysicsSettings& settings_;
};

// Asleep, or slow enough that Box2D may have counted its last step towards sleep (with
// room to spare: Box2D judges the same speeds, left as they were unless a time-of-impact
// step woke the body, which restarts the count too).
bool MayRest(const b2Body& body) {
    constexpr float LINEAR = 2 * b2_linearSleepTolerance, ANGULAR = 2 * b2_angularSleepTolerance;
    const b2Vec2& v = body.GetLinearVelocity();
    const float w = body.GetAngularVelocity();
    return !body.IsAwake() || (b2Dot(v, v) <= LINEAR * LINEAR && w * w <= ANGULAR * ANGULAR);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    // Never destroyed: objects still alive at exit are torn down after static
    // destructors may already have run (see SceneManager), and their hooks use this.
    static PhysicsWorld& w = *new PhysicsWorld;
    return w;
}

b2World& PhysicsWorld::World() { return WorldNumber(LayerGroups::MAIN); }

b2World& PhysicsWorld::WorldNumber(int i) {
    const auto at = static_cast<size_t>(i);
    if (worlds_.size() <= at) worlds_.resize(at + 1);
    std::unique_ptr<b2World>& w = worlds_[at];
    if (!w) {
        w = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        filter_.settings = &settings_;
        w->SetContactFilter(&filter_);
        if (i == LayerGroups::MAIN) world_ = w.get();
        else w->SetAutoClearForces(false);  // nothing pushes a shadow
    }
    return *w;
}

void PhysicsWorld::QueryAABB(b2QueryCallback& callback, const b2AABB& box) const {
    for (const auto& w : worlds_)
        if (w) w->QueryAABB(&callback, box);
}

// Box2D asks the filter for every new pair its broad phase finds, most of them pairs
// the matrix refuses (a crowd's hitboxes over each other's feet): the layer is kept in
// the fixture itself, so refusing one reads nothing but the two fixtures at hand.
int PhysicsWorld::LayerOf(const b2Fixture& f) { return f.GetFilterData().categoryBits; }

bool PhysicsWorld::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return settings->Collides(LayerOf(*a), LayerOf(*b));
}

void PhysicsWorld::SettingsChanged() {
    refilterAll_ = true;
    groups_.Build(settings_, solidLayers_);
}

void PhysicsWorld::Reset() {
    // Anything still holding world objects lets go of them before the world goes.
    for (Collider2D* c : slots_) {
        if (!c) continue;
        c->fixture_ = nullptr;
        c->attached_ = nullptr;
        c->attachedRigidbody_ = nullptr;
        c->bodyObject_ = nullptr;
        c->ownBody_ = PhysicsBody{};
        c->live_ = false;
        c->slot_ = -1;
        c->pairs_.clear();
    }
    for (PhysicsBody* b : bodies_) {
        b->body = nullptr;
        b->colliders.clear();
        b->shadows.fill(nullptr);
        b->shadowCount = 0;
        b->index = -1;
    }
    world_ = nullptr;
    worlds_.clear();
    solidLayers_ = 0;
    regroup_ = false;
    bodies_.clear();
    slots_.clear();
    pairsHeld_.clear();
    pairsSeen_.clear();
    shadowProxies_.clear();
    freeSlots_.clear();
    for (auto& e : events_) e.clear();
    grownPairRoom_.clear();
    usualPairRoom_.clear();
    pairListsGrown_ = 0;
    scratch_.clear();
    step_ = 0;
    seenReparents_ = Transform::ReparentCount();
    seenLayerEdits_ = GameObject::LayerEdits();
    incarnations_ = 0;
    serial_ = 0;
    refilterAll_ = false;
    restingKnown_ = false;
    restingBoxes_.clear();
    sweepsKnown_ = false;
    fixtureCounts_ = {};
    Physics2D::ApplySettings(FileSettings());
    refilterAll_ = false;
}

// ---- bodies ----

void PhysicsWorld::AddBody(PhysicsBody& b) {
    b.index = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(&b);
}

void PhysicsWorld::RemoveBody(PhysicsBody& b) {
    if (b.index < 0) return;
    PhysicsBody* last = bodies_.back();
    bodies_[static_cast<size_t>(b.index)] = last;
    last->index = b.index;
    bodies_.pop_back();
    b.index = -1;
}

void PhysicsWorld::CreateBody(PhysicsBody& b, int type, Vector2 position, float radians) {
    b2BodyDef def;
    def.type = static_cast<b2BodyType>(type);
    def.position.Set(position.x, position.y);
    def.angle = radians;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    b.body = World().CreateBody(&def);
    b.bodyPosition = position;
    b.bodyAngle = radians;
    b.placed = false;
    b.isStatic = def.type == b2_staticBody;
    AddBody(b);
}

void PhysicsWorld::DestroyBody(PhysicsBody& b) {
    if (!b.body) return;
    for (size_t i = 0; i < b.shadows.size(); ++i) {
        if (!b.shadows[i]) continue;
        worlds_[i]->DestroyBody(b.shadows[i]);
        b.shadows[i] = nullptr;
    }
    b.shadowCount = 0;
    // Its shapes are usually gone by now, each through DestroyFixture: only a solid one
    // still held can take away what the sweep is for.
    if (b.body->GetType() != b2_dynamicBody && HoldsSolid(*b.body)) sweepsKnown_ = false;
    world_->DestroyBody(b.body);
    b.body = nullptr;
    RemoveBody(b);
}

void PhysicsWorld::RigidbodyOn(Rigidbody2D& rb) {
    PhysicsBody& b = rb.body_;
    if (b.body) return;
    b.rigidbody = &rb;
    b.object = rb.GetGameObject();
    b.transform = b.object->GetTransform();
    const Transform* t = b.transform;
    const Vector3 p = t->Position();
    const float r = t->Rotation();
    const b2BodyType type = rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                            : rb.bodyType_ == RigidbodyType2D::Static  ? b2_staticBody
                                                                       : b2_dynamicBody;
    CreateBody(b, type, p.XY(), r * DEG2RAD);
    b.syncedPosition = p.XY();
    b.syncedRotation = r;
    b.body->SetLinearDamping(rb.linearDrag_);
    b.body->SetFixedRotation(rb.fixedRotation_);
    b.body->SetLinearVelocity(b2Vec2(rb.velocity_.x, rb.velocity_.y));
    // Colliders at and below this object that now belong to this body move over to it.
    scratch_.clear();
    b.object->GetComponentsInChildren<Collider2D>(scratch_, false);
    for (Collider2D* c : scratch_) {
        if (c->live_ && c->attached_ != &b && FindBodyFor(*c) == &b) {
            Detach(*c);
            Attach(*c);
        }
    }
    scratch_.clear();
    rb.ApplyMass();
}

void PhysicsWorld::RigidbodyOff(Rigidbody2D& rb) {
    PhysicsBody& b = rb.body_;
    if (!b.body) return;
    const b2Vec2 v = b.body->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    std::vector<Collider2D*> colliders;
    colliders.swap(b.colliders);
    for (Collider2D* c : colliders) {
        DestroyFixture(*c);
        c->attached_ = nullptr;
        c->attachedRigidbody_ = nullptr;
        c->bodyObject_ = nullptr;
    }
    DestroyBody(b);
    // Colliders that stay on go to the next body up, or to a static body of their own.
    for (Collider2D* c : colliders)
        if (c->live_ && c->IsActiveAndEnabled()) Attach(*c);
    colliders.clear();
    b.colliders.swap(colliders);  // keeps the storage for the next life
}

PhysicsBody* PhysicsWorld::FindBodyFor(const Collider2D& c) const {
    for (GameObject* o = c.GetGameObject(); o; o = o->Parent()) {
        if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->body_.body) return &rb->body_;
    }
    return nullptr;
}

PhysicsBody* PhysicsWorld::WantedBody(Collider2D& c) const {
    PhysicsBody* b = FindBodyFor(c);
    return b ? b : &c.ownBody_;
}

void PhysicsWorld::Teleport(PhysicsBody& b, Vector2 position, float radians) {
    b2Body* body = b.body;
    const bool isStatic = body->GetType() == b2_staticBody;
    if (isStatic) WakeAround(b);  // what it leaves
    body->SetTransform(b2Vec2(position.x, position.y), radians);
    b.bodyPosition = position;
    b.bodyAngle = radians;
    if (b.shadowCount) PlaceShadows(b);
    if (isStatic) WakeAround(b);  // what it reaches
    else body->SetAwake(true);
}

// A shadow takes the pose exactly as the body has it, so its shapes lie where the
// body's would; then the drift the shadows' boxes allow is worked out again. A body
// that a step moved by `moved` gets the boxes Box2D gives a moving body's shapes,
// stretched ahead, so that a crowd on the move renews them no more often than its feet.
void PhysicsWorld::PlaceShadows(PhysicsBody& b, b2Vec2 moved) {
    const b2Vec2& p = b.body->GetPosition();
    const float a = b.body->GetAngle();
    const bool ahead = moved.x != 0 || moved.y != 0;
    // Rounding: a shape moved by d lies at most a hair off its box moved by d.
    constexpr float HAIR = 1e-3f;
    b2Vec2 low(0, 0), high(0, 0);
    bool first = true;
    for (b2Body* s : b.shadows) {
        if (!s) continue;
        // The world is ours, only its accessor is const.
        auto& broadPhase = const_cast<b2BroadPhase&>(s->GetWorld()->GetContactManager().m_broadPhase);
        if (ahead) {
            for (b2Fixture* f = s->GetFixtureList(); f; f = f->GetNext()) {
                b2AABB shape;
                f->GetShape()->ComputeAABB(&shape, b.body->GetTransform(), 0);
                broadPhase.MoveProxy(shadowProxies_[static_cast<size_t>(ColliderOf(f)->slot_)], shape, moved);
            }
        }
        if (s->GetPosition() != p || s->GetAngle() != a) s->SetTransform(p, a);
        for (b2Fixture* f = s->GetFixtureList(); f; f = f->GetNext()) {
            const b2AABB& shape = f->GetAABB(0);
            const b2AABB& box = broadPhase.GetFatAABB(shadowProxies_[static_cast<size_t>(ColliderOf(f)->slot_)]);
            const b2Vec2 l = box.lowerBound - shape.lowerBound, h = box.upperBound - shape.upperBound;
            low = first ? l : b2Max(low, l);
            high = first ? h : b2Min(high, h);
            first = false;
        }
    }
    b.shadowPosition = {p.x, p.y};
    b.shadowAngle = a;
    b.driftLow = {std::min(0.0f, low.x + HAIR), std::min(0.0f, low.y + HAIR)};
    b.driftHigh = {std::max(0.0f, high.x - HAIR), std::max(0.0f, high.y - HAIR)};
}

// After a step moved the body: most steps of a crowd leave its shapes inside their
// shadows' boxes, and the shadows where they were.
void PhysicsWorld::FollowShadows(PhysicsBody& b, b2Vec2 moved) {
    const b2Vec2& p = b.body->GetPosition();
    const float dx = p.x - b.shadowPosition.x, dy = p.y - b.shadowPosition.y;
    if (b.body->GetAngle() == b.shadowAngle && dx >= b.driftLow.x && dx <= b.driftHigh.x && dy >= b.driftLow.y &&
        dy <= b.driftHigh.y)
        return;
    PlaceShadows(b, moved);
}

// A group's world only finds pairs and tests them: its shadows are put in place first
// where a pair of theirs is to be tested.
void PhysicsWorld::StepGroup(b2World& w) {
    // The world is ours, only its accessor is const.
    auto& contacts = const_cast<b2ContactManager&>(w.GetContactManager());
    GroupPairs pairs(contacts, settings_);
    contacts.m_broadPhase.UpdatePairs(&pairs);
    for (b2Contact* k = w.GetContactList(); k; k = k->GetNext()) {
        for (b2Body* s : {k->GetFixtureA()->GetBody(), k->GetFixtureB()->GetBody()}) {
            auto* pb = reinterpret_cast<PhysicsBody*>(s->GetUserData().pointer);
            if (s->GetPosition() != pb->body->GetPosition() || s->GetAngle() != pb->body->GetAngle()) PlaceShadows(*pb);
        }
    }
    contacts.Collide();
}

b2Body& PhysicsWorld::Shadow(PhysicsBody& b, int world) {
    const auto at = static_cast<size_t>(world);
    if (!b.shadows[at]) {
        ++b.shadowCount;
        b2BodyDef def;
        def.type = b.body->GetType();
        def.position = b.body->GetPosition();
        def.angle = b.body->GetAngle();
        // Never stepped, so awake for good: its contacts are tested every step, which
        // gives what the asleep body's would keep, as neither pose can change asleep.
        def.allowSleep = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
        b.shadows[at] = WorldNumber(world).CreateBody(&def);
    }
    return *b.shadows[at];
}

void PhysicsWorld::SetBodyType(PhysicsBody& b, int type) {
    const auto t = static_cast<b2BodyType>(type);
    b.body->SetType(t);
    b.isStatic = t == b2_staticBody;
    if (HoldsSolid(*b.body)) {
        if (t != b2_dynamicBody) sweepsNeeded_ = true;
        else sweepsKnown_ = false;
    }
    for (b2Body* s : b.shadows) {
        if (!s) continue;
        s->SetType(t);
        s->SetTransform(s->GetPosition(), s->GetAngle());  // look for its pairs again
    }
    if (b.shadowCount) PlaceShadows(b);
}

// Box2D updates a contact only while one of its bodies is awake; a static body that
// moves or changes shape wakes the bodies it touches and may touch. Only the main
// world's contacts need it: shadows never sleep, so the groups' pairs are tested every
// step (and a trigger pushes nothing that would need a body awake).
void PhysicsWorld::WakeAround(PhysicsBody& b) {
    b2Body& body = *b.body;
    if (body.GetType() != b2_staticBody) {
        body.SetAwake(true);
        return;
    }
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
    WakeQuery query(&body);
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const b2AABB& box = f->GetAABB(0);  // circles and boxes have one proxy
        if (MayReachRestingBody(box)) world_->QueryAABB(&query, box);
    }
}

// Waking an awake body only restarts its count towards sleep, which Box2D restarted
// itself in the last step for every body faster than its sleep limits. So the search
// matters only where it may find one of the few others, whose shapes' boxes in the
// broad phase were noted after the step: the pick-ups and shots moved every frame
// through a crowd on the move then search nothing, and wake exactly what they did.
// Whatever changes those boxes before the next step (a move, a shape made or lost)
// wakes their body as well, which then needs no waking: a stale box costs a search.
bool PhysicsWorld::MayReachRestingBody(const b2AABB& box) const {
    if (!restingKnown_) return true;
    for (const b2AABB& r : restingBoxes_)
        if (b2TestOverlap(r, box)) return true;
    return false;
}

void PhysicsWorld::NoteRestingBody(const b2Body& body) {
    const b2BroadPhase& broadPhase = body.GetWorld()->GetContactManager().m_broadPhase;
    for (const b2Fixture* f = body.GetFixtureList(); f && restingKnown_; f = f->GetNext()) {
        if (restingBoxes_.size() == RESTING_BOXES) {
            restingKnown_ = false;  // a crowd at rest: searching is as cheap as noting
            return;
        }
        FatBoxQuery query(broadPhase, *f);
        broadPhase.Query(&query, f->GetAABB(0));
        if (!query.found) restingKnown_ = false;
        restingBoxes_.push_back(query.box);
    }
}

// ---- colliders ----

void PhysicsWorld::ColliderOn(Collider2D& c) {
    if (c.live_) return;
    c.live_ = true;
    c.incarnation_ = ++incarnations_;
    c.pairs_.clear();
    // Room for a crowd's worth of neighbours once, so touching allocates nothing later.
    if (c.pairs_.capacity() == 0) c.pairs_.reserve(PAIRS_RESERVED);
    if (!freeSlots_.empty()) {
        c.slot_ = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[static_cast<size_t>(c.slot_)] = &c;
    } else {
        c.slot_ = static_cast<int32_t>(slots_.size());
        slots_.push_back(&c);
        if (pairsHeld_.size() * 64 < slots_.size()) {
            pairsHeld_.push_back(0);
            pairsSeen_.push_back(0);
        }
    }
    Attach(c);
}

void PhysicsWorld::ColliderOff(Collider2D& c) {
    if (!c.live_) return;
    Detach(c);
    if (c.slot_ >= 0) {
        const auto slot = static_cast<size_t>(c.slot_);
        slots_[slot] = nullptr;
        pairsHeld_[slot / 64] &= ~(uint64_t{1} << (slot % 64));
        freeSlots_.push_back(c.slot_);
    }
    c.slot_ = -1;
    c.live_ = false;
    c.pairs_.clear();
    GiveBackPairRoom(c);
}

void PhysicsWorld::AddPair(Collider2D& owner, const Collider2D& other, bool trigger) {
    auto& pairs = owner.pairs_;
    if (pairs.size() == pairs.capacity()) {
        // The largest room given back; lists are few, so a walk finds it.
        size_t best = grownPairRoom_.size();
        for (size_t i = 0; i < grownPairRoom_.size(); ++i)
            if (grownPairRoom_[i].capacity() > pairs.size() &&
                (best == grownPairRoom_.size() || grownPairRoom_[i].capacity() > grownPairRoom_[best].capacity()))
                best = i;
        std::vector<Collider2D::Pair> room;
        if (best < grownPairRoom_.size()) {
            room = std::move(grownPairRoom_[best]);
            grownPairRoom_[best] = std::move(grownPairRoom_.back());
            grownPairRoom_.pop_back();
        } else {
            room.reserve(2 * pairs.capacity());
            ++pairListsGrown_;
            // Only a new list adds one to those kept for reuse, so room for all of them
            // now means handing lists back and forth never grows the keeping lists.
            for (auto* kept : {&grownPairRoom_, &usualPairRoom_})
                if (kept->capacity() < pairListsGrown_) kept->reserve(2 * pairListsGrown_);
        }
        room.assign(pairs.begin(), pairs.end());
        std::swap(pairs, room);
        // The room left behind is kept for a collider that gives back a grown one.
        room.clear();
        (room.capacity() > PAIRS_RESERVED ? grownPairRoom_ : usualPairRoom_).push_back(std::move(room));
    }
    pairs.push_back({other.slot_, other.incarnation_, step_, trigger});
    const auto slot = static_cast<size_t>(owner.slot_);
    pairsHeld_[slot / 64] |= uint64_t{1} << (slot % 64);
}

void PhysicsWorld::GiveBackPairRoom(Collider2D& c) {
    if (c.pairs_.capacity() <= PAIRS_RESERVED || usualPairRoom_.empty()) return;
    std::swap(c.pairs_, usualPairRoom_.back());
    grownPairRoom_.push_back(std::move(usualPairRoom_.back()));
    usualPairRoom_.pop_back();
}

void PhysicsWorld::Attach(Collider2D& c) {
    GameObject* go = c.GetGameObject();
    PhysicsBody* b = FindBodyFor(c);
    if (!b) {
        PhysicsBody& own = c.ownBody_;
        own.rigidbody = nullptr;
        own.object = go;
        own.transform = go->GetTransform();
        const Transform* t = own.transform;
        const Vector3 p = t->Position();
        const float r = t->Rotation();
        CreateBody(own, b2_staticBody, p.XY(), r * DEG2RAD);
        own.syncedPosition = p.XY();
        own.syncedRotation = r;
        b = &own;
    }
    c.attached_ = b;
    c.attachedRigidbody_ = b->rigidbody;
    c.bodyObject_ = b->object;
    c.attachedParent_ = go->Parent();
    b->colliders.push_back(&c);
    CreateFixture(c, *b);
}

void PhysicsWorld::Detach(Collider2D& c) {
    PhysicsBody* b = c.attached_;
    if (!b) return;
    DestroyFixture(c);
    auto& list = b->colliders;
    if (auto it = std::find(list.begin(), list.end(), &c); it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    if (b == &c.ownBody_) DestroyBody(c.ownBody_);
    c.attached_ = nullptr;
    c.attachedRigidbody_ = nullptr;
    c.bodyObject_ = nullptr;
}

void PhysicsWorld::CreateFixture(Collider2D& c, PhysicsBody& b) {
    c.placement_ = c.ComputePlacement();
    b2FixtureDef def;
    def.shape = &c.MakeShape(c.placement_);
    def.isSensor = c.isTrigger_;
    // Triggers weigh nothing: only solid shapes place the centre of mass.
    def.density = c.isTrigger_ ? 0.0f : 1.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixtureLayer_ = c.GetGameObject()->Layer();
    // Our own filter reads this field as the layer's number, not as Box2D's category bits.
    def.filter.categoryBits = static_cast<uint16>(c.fixtureLayer_);
    if (!c.isTrigger_) NoteSolid(c.fixtureLayer_);
    const int world = c.isTrigger_ ? groups_.WorldOf(c.fixtureLayer_) : LayerGroups::MAIN;
    if (world == LayerGroups::MAIN) {
        c.fixture_ = b.body->CreateFixture(&def);
        if (!c.isTrigger_ && b.body->GetType() != b2_dynamicBody) sweepsNeeded_ = true;
    } else {
        if (b.shadowCount) PlaceShadows(b);  // a new shape goes where the body is
        b2Body& host = Shadow(b, world);
        c.fixture_ = host.CreateFixture(&def);
        FatBoxQuery query(host.GetWorld()->GetContactManager().m_broadPhase, *c.fixture_);
        host.GetWorld()->GetContactManager().m_broadPhase.Query(&query, c.fixture_->GetAABB(0));
        if (shadowProxies_.size() < slots_.size()) shadowProxies_.resize(slots_.size(), -1);
        shadowProxies_[static_cast<size_t>(c.slot_)] = query.proxy;
        PlaceShadows(b);
    }
    ++fixtureCounts_.made;
    if (b.rigidbody && !c.isTrigger_) b.rigidbody->ApplyMass();
    WakeAround(b);
}

void PhysicsWorld::DestroyFixture(Collider2D& c) {
    if (!c.fixture_) return;
    PhysicsBody* b = c.attached_;
    const bool solid = !c.fixture_->IsSensor();
    WakeAround(*b);
    b2Body* host = c.fixture_->GetBody();
    if (solid && host->GetType() != b2_dynamicBody) sweepsKnown_ = false;
    host->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
    ++fixtureCounts_.destroyed;
    if (host != b->body && !host->GetFixtureList()) {
        // A shadow with nothing left to hold would only be moved about.
        auto it = std::find(b->shadows.begin(), b->shadows.end(), host);
        host->GetWorld()->DestroyBody(host);
        *it = nullptr;
        --b->shadowCount;
    }
    if (solid && b->rigidbody) b->rigidbody->ApplyMass();
}

// A solid shape on a layer whose group had only triggers brings the group back to the
// main world, where solid shapes are: its triggers follow before the next step.
void PhysicsWorld::NoteSolid(int layer) {
    const uint32_t bit = 1u << (layer & 31);
    if (solidLayers_ & bit) return;
    solidLayers_ |= bit;
    if (groups_.WorldOf(layer) == LayerGroups::MAIN) return;
    groups_.Build(settings_, solidLayers_);
    regroup_ = true;
}

void PhysicsWorld::Regroup() {
    regroup_ = false;
    for (Collider2D* c : slots_) {
        if (!c || !c->fixture_) continue;
        const int want = c->isTrigger_ ? groups_.WorldOf(c->fixtureLayer_) : LayerGroups::MAIN;
        const b2World* in = c->fixture_->GetBody()->GetWorld();
        if (static_cast<size_t>(want) >= worlds_.size() || worlds_[static_cast<size_t>(want)].get() != in)
            RebuildFixture(*c, RebuildCause::Refilter);
    }
}

void PhysicsWorld::RebuildFixture(Collider2D& c, RebuildCause cause) {
    if (!c.fixture_) return;
    ++(cause == RebuildCause::Shape       ? fixtureCounts_.shapeRebuilds
       : cause == RebuildCause::Placement ? fixtureCounts_.placementRebuilds
                                          : fixtureCounts_.refilterRebuilds);
    DestroyFixture(c);
    CreateFixture(c, *c.attached_);
}

Collider2D* PhysicsWorld::Resolve(int32_t slot, uint32_t incarnation) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
    Collider2D* c = slots_[static_cast<size_t>(slot)];
    return c && StillOn(*c, incarnation) ? c : nullptr;
}

// Deactivating an object runs its colliders' OnDisable, which takes their fixtures, so
// the fixture stands for the object's state too.
bool PhysicsWorld::StillOn(const Collider2D& c, uint32_t incarnation) {
    return c.incarnation_ == incarnation && c.fixture_ && !c.IsDestroyRequested();
}

// ---- the step ----

void PhysicsWorld::PhysicsStep(float dt) {
    if (!world_) return;
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    const auto t0 = Clock::now();
    SyncToWorld();
    if (regroup_) Regroup();
    const auto t1 = Clock::now();
    // The groups' pairs at the poses the main world's step starts from, as one world's
    // step would test them before it moves anything.
    for (size_t i = 1; i < worlds_.size(); ++i)
        if (worlds_[i] && groups_.Stepped(static_cast<int>(i))) StepGroup(*worlds_[i]);
    if (!sweepsKnown_) CheckSweeps();
    world_->SetContinuousPhysics(sweepsNeeded_);
    world_->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    const auto t2 = Clock::now();
    SyncFromWorld();
    const auto t3 = Clock::now();
    CollectContacts();
    const auto t4 = Clock::now();
    Dispatch();
    const auto t5 = Clock::now();
    stepTimes_ = {seconds(t0, t1) + seconds(t2, t3), seconds(t1, t2), seconds(t3, t4), seconds(t4, t5)};
}

// No body is ever made a bullet, so only solid shapes on bodies that are not dynamic
// call for the sweep. Skipping it without them is exact: its only other work resets
// what nothing but the sweep reads.
void PhysicsWorld::CheckSweeps() {
    sweepsKnown_ = true;
    sweepsNeeded_ = false;
    for (const b2Body* body = world_->GetBodyList(); body && !sweepsNeeded_; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody && !body->IsBullet()) continue;
        sweepsNeeded_ = HoldsSolid(*body);
    }
}

void PhysicsWorld::SyncToWorld() {
    // Box2D looks for new pairs only after fixtures are made or moved, so a change of
    // layer or matrix remakes the fixtures concerned; their contacts carry on as pairs.
    if (refilterAll_) {
        refilterAll_ = false;
        solidLayers_ = 0;
        for (Collider2D* c : slots_)
            if (c && c->fixture_ && !c->isTrigger_) solidLayers_ |= 1u << (c->GetGameObject()->Layer() & 31);
        groups_.Build(settings_, solidLayers_);
        for (Collider2D* c : slots_)
            if (c && c->fixture_) RebuildFixture(*c, RebuildCause::Refilter);
    }
    // A move of any ancestor between a collider and its body (or of one above a collider
    // with a body of its own) changes the body it belongs on, not only a move of its
    // own object; re-parentings are rare, so only then are the bodies looked up again.
    const bool reparented = Transform::ReparentCount() != seenReparents_;
    seenReparents_ = Transform::ReparentCount();
    // The shapes are placed again only on a body whose own pose edits, scale or turn
    // moved on, or after any layer change or re-parenting: a crowd that only moves
    // leaves every collider (and the child objects holding them) untouched.
    const bool recheckAll = reparented || GameObject::LayerEdits() != seenLayerEdits_;
    seenLayerEdits_ = GameObject::LayerEdits();
    scratch_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        FetchAhead(bodies_, i, false);
        PhysicsBody& b = *bodies_[i];
        const Transform* t = b.transform;
        const Vector3 p = t->Position();
        const float r = t->Rotation();
        if (p.x != b.syncedPosition.x || p.y != b.syncedPosition.y || r != b.syncedRotation) {
            Teleport(b, p.XY(), r * DEG2RAD);
            b.syncedPosition = p.XY();
            b.syncedRotation = r;
        }
        const uint32_t edits = t->PoseEdits();
        const Vector3 s = t->LossyScale();
        if (!recheckAll && b.placed && edits == b.placedEdits && s.x == b.placedScale.x && s.y == b.placedScale.y &&
            r == b.placedRotation)
            continue;
        b.placed = true;
        b.placedEdits = edits;
        b.placedScale = {s.x, s.y};
        b.placedRotation = r;
        for (Collider2D* c : b.colliders) {
            const GameObject* go = c->GetGameObject();
            if (go->Parent() != c->attachedParent_ || (reparented && WantedBody(*c) != c->attached_)) {
                scratch_.push_back(c);  // moved in the hierarchy: find its body again below
                continue;
            }
            if (go->Layer() != c->fixtureLayer_ || !(c->ComputePlacement() == c->placement_))
                RebuildFixture(*c, RebuildCause::Placement);
        }
    }
    for (Collider2D* c : scratch_) {
        Detach(*c);
        Attach(*c);
    }
    scratch_.clear();
}

void PhysicsWorld::SyncFromWorld() {
    restingBoxes_.clear();
    if (restingBoxes_.capacity() < RESTING_BOXES) restingBoxes_.reserve(RESTING_BOXES);
    restingKnown_ = true;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        FetchAhead(bodies_, i, true);
        PhysicsBody* pb = bodies_[i];
        if (pb->isStatic) continue;
        const b2Body* body = pb->body;
        if (restingKnown_ && MayRest(*body)) NoteRestingBody(*body);
        if (!body->IsAwake()) continue;
        const b2Vec2& p = body->GetPosition();
        const float a = body->GetAngle();
        const bool moved = p.x != pb->bodyPosition.x || p.y != pb->bodyPosition.y;
        const bool turned = a != pb->bodyAngle;
        if (!moved && !turned) continue;
        const b2Vec2 step(p.x - pb->bodyPosition.x, p.y - pb->bodyPosition.y);
        Transform* t = pb->transform;
        if (moved) {
            t->SetPositionFromBody(Vector3(p.x, p.y, t->Position().z));
            pb->bodyPosition = {p.x, p.y};
        }
        // A fixed rotation never turns the body, so the transform keeps the rotation
        // code gave it instead of its round trip through radians.
        if (turned) {
            t->SetRotationFromBody(a * RAD2DEG);
            pb->bodyAngle = a;
        }
        if (pb->shadowCount) FollowShadows(*pb, step);
        pb->syncedPosition = t->Position().XY();
        pb->syncedRotation = t->Rotation();
    }
}

void PhysicsWorld::CollectFrom(b2World& w) {
    // A crowd's contacts are memory-bound: the fixtures of the contacts twelve on, and
    // the colliders of those six on, are fetched ahead while this one is handled.
    b2Contact* far = w.GetContactList();
    b2Contact* near = far;
    for (int i = 0; i < 12 && far; ++i) far = far->GetNext();
    for (int i = 0; i < 6 && near; ++i) near = near->GetNext();
    for (b2Contact* k = w.GetContactList(); k; k = k->GetNext()) {
        if (far) {
            __builtin_prefetch(far->GetFixtureA());
            __builtin_prefetch(far->GetFixtureB());
            far = far->GetNext();
        }
        if (near) {
            if (near->IsTouching()) {
                for (const Collider2D* c : {ColliderOf(near->GetFixtureA()), ColliderOf(near->GetFixtureB())}) {
                    __builtin_prefetch(c);
                    __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
                }
            }
            near = near->GetNext();
        }
        if (!k->IsTouching() || !k->IsEnabled()) continue;
        Collider2D* a = ColliderOf(k->GetFixtureA());
        Collider2D* b = ColliderOf(k->GetFixtureB());
        if (a->incarnation_ > b->incarnation_) std::swap(a, b);
        const bool trigger = k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor();
        bool known = false;
        for (auto& p : a->pairs_) {
            if (p.otherSlot == b->slot_ && p.otherIncarnation == b->incarnation_ && p.trigger == trigger) {
                p.lastStep = step_;
                known = true;
                break;
            }
        }
        if (!known) AddPair(*a, *b, trigger);
        if (a->refreshedStep_ != step_) {
            a->refreshedStep_ = step_;
            a->refreshedCount_ = 0;
        }
        // Each contact sees a pair of its owner's once, so the count catches up with
        // the list only when every pair was seen.
        if (++a->refreshedCount_ == a->pairs_.size()) {
            const auto slot = static_cast<size_t>(a->slot_);
            pairsSeen_[slot / 64] |= uint64_t{1} << (slot % 64);
        }
        const Kind kind = trigger ? (known ? TRIGGER_STAY : TRIGGER_ENTER) : (known ? COLLISION_STAY : COLLISION_ENTER);
        events_[kind].push_back(
            {a->slot_, a->incarnation_, b->slot_, b->incarnation_, a->GetGameObject(), b->GetGameObject()});
    }
}

void PhysicsWorld::CollectContacts() {
    ++step_;
    // No step has more events of a kind than Box2D has contacts, nor more exits than the
    // step before had: room for twice the contacts keeps a burst from growing the lists.
    size_t contacts = 0;
    for (const auto& w : worlds_)
        if (w) contacts += static_cast<size_t>(w->GetContactCount());
    for (auto& e : events_) {
        e.clear();
        if (e.capacity() < contacts) e.reserve(2 * contacts);
    }
    for (const auto& w : worlds_)
        if (w) CollectFrom(*w);
    // Pairs not touching any more end; pairs with a side switched off end silently.
    // In slot order, as the exits are delivered in it.
    for (size_t word = 0; word < pairsHeld_.size(); ++word) {
        uint64_t pending = pairsHeld_[word] & ~pairsSeen_[word];
        pairsSeen_[word] = 0;
        for (; pending; pending &= pending - 1) {
            const int bit = std::countr_zero(pending);
            Collider2D* c = slots_[word * 64 + static_cast<size_t>(bit)];
            EndPairs(*c);
            if (c->pairs_.empty()) pairsHeld_[word] &= ~(uint64_t{1} << bit);
        }
    }
}

void PhysicsWorld::EndPairs(Collider2D& c) {
    auto& pairs = c.pairs_;
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i].lastStep == step_) {
            ++i;
            continue;
        }
        if (const Collider2D* other = Resolve(pairs[i].otherSlot, pairs[i].otherIncarnation))
            events_[pairs[i].trigger ? TRIGGER_EXIT : COLLISION_EXIT].push_back(
                {c.slot_, c.incarnation_, pairs[i].otherSlot, pairs[i].otherIncarnation, c.GetGameObject(),
                 other->GetGameObject()});
        pairs[i] = pairs.back();
        pairs.pop_back();
    }
}

void PhysicsWorld::Dispatch() {
    DispatchKind<TRIGGER_ENTER>();
    DispatchKind<TRIGGER_STAY>();
    DispatchKind<TRIGGER_EXIT>();
    DispatchKind<COLLISION_ENTER>();
    DispatchKind<COLLISION_STAY>();
    DispatchKind<COLLISION_EXIT>();
}

template <PhysicsWorld::Kind K>
void PhysicsWorld::DispatchKind() {
    // Handlers may change the world but never these lists.
    const std::vector<Event>& list = events_[K];
    const size_t n = list.size();
    auto slotted = [this](int32_t slot) {
        return slot >= 0 && static_cast<size_t>(slot) < slots_.size() ? slots_[static_cast<size_t>(slot)] : nullptr;
    };
    for (size_t i = 0; i < n; ++i) {
        // A crowd's contacts are memory-bound: fetch the colliders, their objects and
        // the listening components ahead, in stages.
        if (i + 12 < n) {
            // A collider's fields read here span two cache lines.
            for (const Collider2D* c : {slotted(list[i + 12].slotA), slotted(list[i + 12].slotB)}) {
                if (!c) continue;
                __builtin_prefetch(c);
                __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
            }
        }
        if (i + 8 < n) {
            // The object's fields read for a contact lie in its first three cache lines.
            for (const void* o : {list[i + 8].hintA, list[i + 8].hintB})
                for (size_t line = 0; line < 3; ++line) __builtin_prefetch(static_cast<const char*>(o) + 64 * line);
        }
        if (i + 2 < n) {
            if (const Collider2D* c = slotted(list[i + 2].slotA)) c->GetGameObject()->PrefetchContactListener(K);
            if (const Collider2D* c = slotted(list[i + 2].slotB)) c->GetGameObject()->PrefetchContactListener(K);
        }
        const Event& e = list[i];
        Collider2D* a = Resolve(e.slotA, e.incA);
        Collider2D* b = Resolve(e.slotB, e.incB);
        if (!a || !b) continue;
        if (Deliver<K>(*a, e.incA, *b, e.incB)) Deliver<K>(*b, e.incB, *a, e.incA);
    }
}

static_assert(sizeof(GameObject) >= 3 * 64);
static_assert(PhysicsBody::WORLDS == LayerGroups::MAX_WORLDS);
static_assert(Component::CONTACT_TRIGGER_ENTER == 1 << 0 && Component::CONTACT_TRIGGER_STAY == 1 << 1 &&
              Component::CONTACT_TRIGGER_EXIT == 1 << 2 && Component::CONTACT_COLLISION_ENTER == 1 << 3 &&
              Component::CONTACT_COLLISION_STAY == 1 << 4 && Component::CONTACT_COLLISION_EXIT == 1 << 5);

template <PhysicsWorld::Kind K>
bool PhysicsWorld::Deliver(Collider2D& self, uint32_t selfInc, Collider2D& other, uint32_t otherInc) {
    GameObject* own = self.GetGameObject();
    Rigidbody2D* rb = self.attachedRigidbody_;
    GameObject* targets[2] = {own, self.bodyObject_ != own ? self.bodyObject_ : nullptr};
    constexpr uint8_t hook = static_cast<uint8_t>(1u << K);
    bool called = false;  // a handler ran since both sides were last seen on
    for (GameObject* target : targets) {
        // Only components that may listen are looked at: the transform, colliders and
        // bodies never do, and others drop out once they are seen not to. Components
        // added by a handler wait for the next contact.
        if (!target || !(target->ContactHooks() & hook)) continue;
        uint64_t listeners = target->ContactListeners(K);
        const size_t count = target->ComponentCount();
        for (size_t i = static_cast<size_t>(std::countr_zero(listeners)); i < count;) {
            Component* c = listeners == target->ContactListeners(K) ? target->FirstContactListener(K)
                                                                    : target->ComponentAt(i);
            if (i < GameObject::CONTACT_LISTENER_BITS) {
                listeners &= listeners - 1;
                i = listeners ? static_cast<size_t>(std::countr_zero(listeners)) : GameObject::CONTACT_LISTENER_BITS;
            } else {
                ++i;
                if (!(c->ContactHooks() & hook)) continue;
            }
            if (!c->Enabled() || c->IsDestroyRequested()) continue;
            if (called && (!StillOn(self, selfInc) || !StillOn(other, otherInc))) return false;
            called = true;
            if constexpr (K == TRIGGER_ENTER) {
                CallHook(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(&other); });
            } else if constexpr (K == TRIGGER_STAY) {
                CallHook(c, "OnTriggerStay", [&] { c->OnTriggerStay(&other); });
            } else if constexpr (K == TRIGGER_EXIT) {
                CallHook(c, "OnTriggerExit", [&] { c->OnTriggerExit(&other); });
            } else {
                const Collision2D collision{&other, &self, other.attachedRigidbody_, rb};
                if constexpr (K == COLLISION_ENTER) CallHook(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
                else if constexpr (K == COLLISION_STAY) CallHook(c, "OnCollisionStay", [&] { c->OnCollisionStay(collision); });
                else CallHook(c, "OnCollisionExit", [&] { c->OnCollisionExit(collision); });
            }
        }
    }
    return !called || (StillOn(self, selfInc) && StillOn(other, otherInc));
}

}  // namespace engine
