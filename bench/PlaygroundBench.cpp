// The battle playground's simulated frame (every hook, routine and physics step of the
// scene, nothing drawn) with 200, 1,000 and 2,000 living monsters that keep dying and
// coming back from their pools, against bare Box2D worlds stepped in the same run: the
// crowd alone (monsters and character), and a copy of every body of the engine's world
// (pick-ups, shots and throws in flight too), the same bodies the engine steps. One
// physics step per frame (frames of 0.02 s), so a frame of each compares with a step
// of the others. Killed monsters drop gems, coins hop out near the
// character, and a magnet every two seconds collects the field. Prints p50, p99 and the
// worst frame, the heap allocations of the measured frames after the warm-up, the
// frames a level-up dialog held paused (none is wanted), and where the engine's frame
// goes: its physics step's parts and the rest (hooks and routines).
//
// How the two are timed, so that the comparison is fair:
// - Processor time of this thread, for the engine's frames and both bare worlds: on a
//   shared machine wall time also holds the slices the scheduler gave to others.
// - The copy, the comparison the target is about, is stepped in turn with the engine:
//   engine frame, copy step, engine frame, copy step. So each Box2D step starts from
//   the caches the other world's step and one frame of game work left, as the engine's
//   own step does in a game, where a whole frame of hooks and routines runs between
//   two steps. (Stepped twenty times in a row, the copy found its bodies and contacts
//   still in the caches from its own step before, which no game step ever does.) The
//   copy gets nothing slower than that: no flush, no extra work.
// - The bare crowd is still stepped twenty times in a row, warm: a reference for what
//   Box2D costs at best. Its slices run after the measured frames, from the crowd as
//   it stood at the start of each slice (kept then): the same steps of the same
//   bodies. Run between the engine's frames, its twenty-odd steps of another world
//   took the engine's bodies and objects out of the caches before one frame in
//   twenty, a cost no game frame meets, and those frames made the engine's p99.
// The parts of the engine's physics step are the engine's own wall-time figures; the
// rest is the frame's processor time less them.
//
//   bench_PlaygroundBench [warm-up frames] [measured frames] [monsters] [seed]
//
// Monsters 0 (or none given) runs all three crowds. The seed (11 by default) picks
// another run of the same scenario: a change that alters the simulation changes which
// run a seed gives (a run in which the character is flung far from the crowd kills
// nothing for a while, a cheaper kind of frame), so compare a few and their kills.
//
// NOCTHAR_TRACE_ALLOCATIONS=N in the environment prints the call stacks of the first N
// allocations of the measured frames to stderr. NOCTHAR_SLOW_FRAMES=MS prints every
// measured engine frame over MS ms with its parts and what happened in it (a strike,
// kills counted, spawns, the magnet, a grid re-centring), and every kind of frame's
// mean, p50, p99 and worst (the first of a slice, right after the copy's rebuild,
// counts as such), to stderr.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "support/AllocationCounter.hpp"
#include "support/PlaygroundScenario.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsBody.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/battle/EntityManager.hpp"
#include "engine/core/GameObject.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "support/FixtureChurn.hpp"
#include "support/FrameStats.hpp"
#include "support/Headless.hpp"
#include "game/foundations/spatial/SpatialHashGrid.hpp"
#include "game/scenes/PlaygroundDirector.hpp"

namespace {

int WARMUP = 3000;
int MEASURED = 1000;
uint64_t SEED = 11;
constexpr int SLICE = 20;
constexpr float DT = 0.02f;
// As the playground's content: legs, hitbox, speed and acceleration of a monster.
constexpr float LEGS_RADIUS = 0.27f;
constexpr float HITBOX_SIDE = 16.0f / 24.0f;
constexpr float ACCELERATION = 12;
constexpr float SPEED = 1.2f;

using Stats = bench::FrameStats;
using bench::Summarise;

// The same bodies in Box2D alone: monster legs (colliding with each other and the
// player), a sensor hitbox on each that touches nothing, the player, all chasing as
// the monsters do. During the warm-up those within reach go back to the spawn outline
// at the playground's strike beat, as kills and respawns do; for the measured slices
// the world takes the engine's crowd as it stands (Mirror), so that both step the
// same bodies in the same places.
class BareWorld {
public:
    BareWorld(int count, int strikeTargets, float strikeRadius)
        : world_(b2Vec2(0, 0)), targets_(strikeTargets), radius_(strikeRadius) {
        b2BodyDef pd;
        pd.type = b2_dynamicBody;
        pd.fixedRotation = true;
        player_ = world_.CreateBody(&pd);
        b2PolygonShape pbox;
        pbox.SetAsBox(0.15f, 0.2f);
        b2FixtureDef pf;
        pf.shape = &pbox;
        pf.density = 1;
        pf.filter.categoryBits = 2;
        pf.filter.maskBits = 1;
        player_->CreateFixture(&pf);

        b2CircleShape legs;
        legs.m_radius = LEGS_RADIUS;
        b2PolygonShape box;
        box.SetAsBox(HITBOX_SIDE / 2, HITBOX_SIDE / 2, b2Vec2(0, HITBOX_SIDE / 2), 0);
        for (int i = 0; i < count; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.linearDamping = ACCELERATION / (SPEED * SPEED);
            const b2Vec2 p = Outline();
            def.position = p;
            b2Body* b = world_.CreateBody(&def);
            b2FixtureDef fd;
            fd.shape = &legs;
            fd.density = 1;
            fd.filter.categoryBits = 1;
            fd.filter.maskBits = 1 | 2;
            b->CreateFixture(&fd);
            b2FixtureDef hd;
            hd.shape = &box;
            hd.isSensor = true;
            hd.filter.categoryBits = 4;
            hd.filter.maskBits = 0;
            b->CreateFixture(&hd);
            bodies_.push_back(b);
        }
        near_.reserve(static_cast<size_t>(count));
    }
    void Step() {
        const float t = static_cast<float>(step_++) * DT;
        const bool standing = std::fmod(t, 10.0f) >= 8.0f;
        b2Vec2 stick = standing ? b2Vec2(0, 0) : b2Vec2(std::cos(0.6f * t) + 0.35f, std::sin(0.6f * t));
        if (!standing) stick.Normalize();
        b2Vec2 pv = player_->GetLinearVelocity();
        player_->SetLinearVelocity(pv + DT * 40.0f * stick);
        player_->SetLinearDamping(40.0f / (1.6f * 1.6f));
        const b2Vec2 p = player_->GetPosition();
        for (b2Body* b : bodies_) {
            b2Vec2 d = p - b->GetPosition();
            const float len = d.Length();
            if (len > 1e-5f) d *= 1.0f / len;
            b->SetLinearVelocity(b->GetLinearVelocity() + (ACCELERATION * DT) * d);
        }
        if (step_ % 5 == 0 && !mirrored_) Respawn(p);
        world_.Step(DT, 8, 3);
    }

    // The engine world's places and speeds at one moment: the living monsters' bodies
    // and the character's.
    struct Crowd {
        struct Body {
            b2Vec2 position, velocity;
            float drag;
        };
        std::vector<Body> monsters;
        b2Vec2 playerPosition, playerVelocity;
    };
    void Keep(Crowd& crowd, Nocthar::EntityManager& manager, Nocthar::MainCharacter& character) const {
        crowd.monsters.clear();
        for (Nocthar::Monster* m : manager.LivingMonsters()) {
            if (crowd.monsters.size() == bodies_.size()) break;
            const engine::Vector2 p = m->Body()->Position(), v = m->Body()->Velocity();
            crowd.monsters.push_back({b2Vec2(p.x, p.y), b2Vec2(v.x, v.y), m->Body()->LinearDrag()});
        }
        const engine::Vector2 p = character.GetTransform()->Position().XY(), v = character.Velocity();
        crowd.playerPosition = b2Vec2(p.x, p.y);
        crowd.playerVelocity = b2Vec2(v.x, v.y);
    }
    // Takes a kept crowd; bodies beyond its count wait far off, switched off.
    void Mirror(const Crowd& crowd) {
        size_t i = 0;
        for (const Crowd::Body& m : crowd.monsters) {
            b2Body* b = bodies_[i++];
            b->SetEnabled(true);
            b->SetTransform(m.position, 0);
            b->SetLinearVelocity(m.velocity);
            b->SetLinearDamping(m.drag);
        }
        for (; i < bodies_.size(); ++i) bodies_[i]->SetEnabled(false);
        player_->SetTransform(crowd.playerPosition, 0);
        player_->SetLinearVelocity(crowd.playerVelocity);
        mirrored_ = true;
    }

private:
    b2Vec2 Outline() {
        const int side = engine::Random::Range(0, 4);
        const float u = engine::Random::Range(-1.0f, 1.0f);
        const b2Vec2 c = player_ ? player_->GetPosition() : b2Vec2(0, 0);
        const float hx = 17.78f / 2 + 1.5f, hy = 10.0f / 2 + 1.5f;
        switch (side) {
            case 0: return c + b2Vec2(-hx, u * hy);
            case 1: return c + b2Vec2(u * hx, hy);
            case 2: return c + b2Vec2(hx, u * hy);
            default: return c + b2Vec2(u * hx, -hy);
        }
    }
    void Respawn(b2Vec2 p) {
        near_.clear();
        for (b2Body* b : bodies_)
            if ((b->GetPosition() - p).LengthSquared() < radius_ * radius_) near_.push_back(b);
        const size_t n = std::min(near_.size(), static_cast<size_t>(targets_));
        for (size_t i = 0; i < n; ++i) {
            near_[i]->SetTransform(Outline(), 0);
            near_[i]->SetLinearVelocity(b2Vec2(0, 0));
        }
    }

    b2World world_;
    b2Body* player_ = nullptr;
    std::vector<b2Body*> bodies_;
    std::vector<b2Body*> near_;
    int targets_;
    float radius_;
    int step_ = 0;
    bool mirrored_ = false;
};

// Every body of the engine's world in Box2D alone, copied as it stands at the start of
// each measured slice: the crowd and the character as in BareWorld, and also the
// pick-ups, shots, throws and boomerangs in flight and the static bodies, with their
// shapes, masses, drags and speeds, and the layers' matrix as category and mask bits.
// The monsters chase and the character moves as in BareWorld; everything else keeps
// its speed. The static and kinematic bodies the game moves by code (pick-ups hopping
// and flying, shots) move in the copy too, to where the engine's world has them before
// each of its steps: bare Box2D would have to be told the same moves, and each one
// makes its next step look for new pairs. This is the same world the engine steps,
// without the engine. The engine keeps the triggers of layer groups that meet only
// each other (hitboxes and weapons, pick-ups and the pick-up ring) in worlds of their
// own, on shadows of their bodies: the copy puts every one of those shapes back on its
// body, in one world, as bare Box2D holds the same bodies and shapes.
class CopyWorld {
public:
    CopyWorld() : world_(b2Vec2(0, 0)) {
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                if (!engine::Physics2D::GetIgnoreLayerCollision(a, b)) masks_[static_cast<size_t>(a)] |= 1u << b;
    }
    void Mirror(b2World& from) {
        for (b2Body* b = world_.GetBodyList(); b;) {
            b2Body* next = b->GetNext();
            world_.DestroyBody(b);
            b = next;
        }
        chasers_.clear();
        moved_.clear();
        player_ = nullptr;
        from_ = &from;
        for (b2Body* e = from.GetBodyList(); e; e = e->GetNext()) {
            b2BodyDef def;
            def.type = e->GetType();
            def.position = e->GetPosition();
            def.angle = e->GetAngle();
            def.linearVelocity = e->GetLinearVelocity();
            def.angularVelocity = e->GetAngularVelocity();
            def.linearDamping = e->GetLinearDamping();
            def.angularDamping = e->GetAngularDamping();
            def.fixedRotation = e->IsFixedRotation();
            def.bullet = e->IsBullet();
            def.awake = e->IsAwake();
            def.enabled = e->IsEnabled();
            b2Body* b = world_.CreateBody(&def);
            const auto* pb = reinterpret_cast<const engine::PhysicsBody*>(e->GetUserData().pointer);
            std::vector<b2Fixture*> fixtures;
            for (b2Fixture* f = e->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
            if (pb)
                for (b2Body* s : pb->shadows)
                    for (b2Fixture* f = s ? s->GetFixtureList() : nullptr; f; f = f->GetNext()) fixtures.push_back(f);
            for (b2Fixture* f : fixtures) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                const auto* c = reinterpret_cast<const engine::Collider2D*>(f->GetUserData().pointer);
                const int layer = c ? c->GetGameObject()->Layer() : 0;
                fd.filter.categoryBits = static_cast<uint16_t>(1u << (layer % 16));
                fd.filter.maskBits = 0;
                for (int other = 0; other < 16; ++other)
                    if (masks_[static_cast<size_t>(layer)] & (1u << other)) fd.filter.maskBits |= static_cast<uint16_t>(1u << other);
                b->CreateFixture(&fd);
            }
            if (def.type == b2_dynamicBody) {
                b2MassData md;
                e->GetMassData(&md);
                b->SetMassData(&md);
            }
            const engine::GameObject* o = pb ? pb->object : nullptr;
            if (o && o->GetComponent<Nocthar::Monster>()) chasers_.push_back(b);
            if (o && o->GetComponent<Nocthar::MainCharacter>()) player_ = b;
            if (def.type != b2_dynamicBody) moved_.emplace(e, b);
        }
    }
    // Called after an engine frame, with its step done: the engine's static and
    // kinematic bodies stand where the game had put them for that step. A body the
    // engine made later at a freed body's address moves that body's copy: a moved
    // static all the same, so the work is of the same kind.
    void FollowMoves() {
        for (const b2Body* e = from_ ? from_->GetBodyList() : nullptr; e; e = e->GetNext()) {
            if (e->GetType() == b2_dynamicBody) continue;
            const auto it = moved_.find(e);
            if (it == moved_.end()) continue;
            b2Body* b = it->second;
            if (b->GetType() != e->GetType()) continue;
            const b2Vec2 p = e->GetPosition();
            const float a = e->GetAngle();
            if (p.x != b->GetPosition().x || p.y != b->GetPosition().y || a != b->GetAngle()) b->SetTransform(p, a);
        }
    }
    void Step() {
        const float t = static_cast<float>(step_++) * DT;
        if (player_) {
            const bool standing = std::fmod(t, 10.0f) >= 8.0f;
            b2Vec2 stick = standing ? b2Vec2(0, 0) : b2Vec2(std::cos(0.6f * t) + 0.35f, std::sin(0.6f * t));
            if (!standing) stick.Normalize();
            player_->SetLinearVelocity(player_->GetLinearVelocity() + DT * 40.0f * stick);
        }
        const b2Vec2 p = player_ ? player_->GetPosition() : b2Vec2(0, 0);
        for (b2Body* b : chasers_) {
            b2Vec2 d = p - b->GetPosition();
            const float len = d.Length();
            if (len > 1e-5f) d *= 1.0f / len;
            b->SetLinearVelocity(b->GetLinearVelocity() + (ACCELERATION * DT) * d);
        }
        world_.Step(DT, engine::PhysicsWorld::VELOCITY_ITERATIONS, engine::PhysicsWorld::POSITION_ITERATIONS);
    }
    int Bodies() const { return world_.GetBodyCount(); }

private:
    b2World world_;
    std::array<uint32_t, 32> masks_{};
    std::vector<b2Body*> chasers_;
    // The engine's static and kinematic bodies at the last mirroring, with their copies.
    std::unordered_map<const b2Body*, b2Body*> moved_;
    const b2World* from_ = nullptr;
    b2Body* player_ = nullptr;
    int step_ = 0;
};

// What each measured engine frame held, for finding what makes the slow ones: its
// parts, and what happened in it. Read after the frame's timing, outside it.
class SlowFrames {
public:
    struct Frame {
        double ms = 0;
        // sync, world, contacts, delivery (the physics step's own wall-time figures) and the rest.
        std::array<double, 5> parts{};
        bool first = false;  // the first of a slice: right after the copy was rebuilt
        bool strike = false, magnet = false, recentred = false;
        int kills = 0, spawns = 0, bodies = 0, contacts = 0;
    };

    SlowFrames() {
        const char* limit = std::getenv("NOCTHAR_SLOW_FRAMES");
        limit_ = limit ? std::atof(limit) : -1;
    }

    Frame Note(const bench::PlaygroundScenario& scene, double ms, bool first) {
        Frame f;
        f.ms = ms;
        f.first = first;
        const int kills = scene.stats->MonstersKilled(), spawns = scene.director->Spawned();
        const int strikes = scene.director->Strikes();
        const SpatialHashGrid* grid = scene.manager->Grid();
        const engine::Vector2 corner = grid ? grid->Bounds()[0] : engine::Vector2{};
        if (noted_) {
            f.kills = kills - kills_;
            f.spawns = spawns - spawns_;
            f.strike = strikes != strikes_;
            f.recentred = corner.x != corner_.x || corner.y != corner_.y;
        }
        f.magnet = scene.frame % bench::PlaygroundScenario::MAGNET_FRAMES == 0;
        const b2World& world = engine::PhysicsWorld::Instance().World();
        f.bodies = world.GetBodyCount();
        f.contacts = world.GetContactCount();
        kills_ = kills;
        spawns_ = spawns;
        strikes_ = strikes;
        corner_ = corner;
        noted_ = true;
        return f;
    }

    void Print(const std::vector<Frame>& frames, int monsters) const {
        if (limit_ < 0) return;
        std::fprintf(stderr, "%d monsters: measured frames over %.3f ms (first: right after the copy's rebuild)\n", monsters,
                     limit_);
        std::fprintf(stderr, "%6s %7s | %6s %6s %6s %6s %6s | %5s %6s %6s %6s %5s %6s %6s %8s\n", "frame", "ms", "sync",
                     "world", "cont", "deliv", "rest", "first", "strike", "kills", "spawns", "magnet", "recent", "bodies",
                     "contacts");
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            if (f.ms <= limit_) continue;
            std::fprintf(stderr, "%6zu %7.3f | %6.3f %6.3f %6.3f %6.3f %6.3f | %5d %6d %6d %6d %5d %6d %6d %8d\n", i, f.ms,
                         f.parts[0], f.parts[1], f.parts[2], f.parts[3], f.parts[4], f.first, f.strike, f.kills, f.spawns,
                         f.magnet, f.recentred, f.bodies, f.contacts);
        }
        // Each frame counts under the first kind it is of.
        static const char* const KINDS[] = {"first", "strike", "spawns", "kills", "magnet", "re-centred", "other"};
        const auto kindOf = [](const Frame& f) {
            return f.first ? 0 : f.strike ? 1 : f.spawns ? 2 : f.kills ? 3 : f.magnet ? 4 : f.recentred ? 5 : 6;
        };
        for (int k = 0; k < 7; ++k) {
            std::vector<double> ms;
            double sum = 0;
            for (const Frame& f : frames)
                if (kindOf(f) == k) {
                    ms.push_back(f.ms);
                    sum += f.ms;
                }
            if (ms.empty()) continue;
            const size_t n = ms.size();
            const Stats st = Summarise(std::move(ms));
            std::fprintf(stderr, "  %-10s %5zu frames: mean %.3f p50 %.3f p99 %.3f worst %.3f ms\n", KINDS[k], n,
                         sum / static_cast<double>(n), st.p50, st.p99, st.worst);
        }
    }

private:
    double limit_ = -1;
    bool noted_ = false;
    int kills_ = 0, spawns_ = 0, strikes_ = 0;
    engine::Vector2 corner_;
};

struct Result {
    int monsters;
    Stats engineFrame, bareStep, copyStep;
    int copyBodies;
    // Medians of the engine's physics step parts and of the rest of the frame.
    double sync, world, contacts, delivery, rest;
    double allocationsPerFrame;
    int living, kills, pooled, paused;
    engine::PhysicsFixtureCounts fixturesBefore, fixturesAfter;  // over the measured frames
    double frames;
};

double Median(std::vector<double> v) { return Summarise(std::move(v)).p50; }

Result Run(int monsters) {
    bench::PlaygroundScenario scene;
    if (!scene.Load(monsters, SEED)) std::exit(1);
    BareWorld bare(monsters, scene.strikeTargets, bench::PlaygroundScenario::STRIKE_RADIUS);
    CopyWorld copy;
    for (int i = 0; i < WARMUP; ++i) {
        scene.BeforeFrame();
        engine::Application::RunFrame(DT);
        bare.Step();
    }
    std::vector<double> engineMs, bareMs, copyMs, syncMs, worldMs, contactsMs, deliveryMs, restMs;
    int copyBodies = 0;
    for (auto* v : {&engineMs, &bareMs, &copyMs, &syncMs, &worldMs, &contactsMs, &deliveryMs, &restMs})
        v->reserve(static_cast<size_t>(MEASURED));
    const int killsBefore = scene.stats->MonstersKilled();
    uint64_t allocations = 0;
    int paused = 0;
    const char* trace = std::getenv("NOCTHAR_TRACE_ALLOCATIONS");
    const int traceLimit = trace ? std::atoi(trace) : 0;
    bench::TraceAllocations(false, traceLimit);
    const engine::PhysicsWorld& physics = engine::PhysicsWorld::Instance();
    const engine::PhysicsFixtureCounts fixturesBefore = physics.FixtureCounts();
    SlowFrames slow;
    // The crowd at the start of every slice, for the bare world's slices after the
    // measured frames.
    std::vector<BareWorld::Crowd> crowds(static_cast<size_t>((MEASURED + SLICE - 1) / SLICE));
    for (BareWorld::Crowd& c : crowds) c.monsters.reserve(static_cast<size_t>(monsters));
    std::vector<SlowFrames::Frame> frames;
    frames.reserve(static_cast<size_t>(MEASURED));
    for (int done = 0; done < MEASURED; done += SLICE) {
        bare.Keep(crowds[static_cast<size_t>(done / SLICE)], *scene.manager, *scene.player);
        copy.Mirror(engine::PhysicsWorld::Instance().World());
        copyBodies = std::max(copyBodies, copy.Bodies());
        copy.Step();
        copy.Step();
        for (int i = 0; i < SLICE; ++i) {
            const uint64_t before = bench::AllocationCount();
            if (traceLimit > 0) bench::TraceAllocations(true);
            const double a = bench::ThreadCpuMs();
            scene.BeforeFrame();
            engine::Application::RunFrame(DT);
            const double b = bench::ThreadCpuMs();
            bench::TraceAllocations(false);
            allocations += bench::AllocationCount() - before;
            if (bench::PlaygroundScenario::Paused()) ++paused;
            engineMs.push_back(b - a);
            frames.push_back(slow.Note(scene, b - a, i == 0));
            // The copy's step where the engine's next one would come: after a frame,
            // with the game's moves of that frame, whose cost counts.
            const double c = bench::ThreadCpuMs();
            copy.FollowMoves();
            copy.Step();
            copyMs.push_back(bench::ThreadCpuMs() - c);
            const engine::PhysicsStepTimes& t = physics.LastStepTimes();
            syncMs.push_back(t.sync * 1000);
            worldMs.push_back(t.world * 1000);
            contactsMs.push_back(t.contacts * 1000);
            deliveryMs.push_back(t.delivery * 1000);
            restMs.push_back(engineMs.back() - (t.sync + t.world + t.contacts + t.delivery) * 1000);
            frames.back().parts = {t.sync * 1000, t.world * 1000, t.contacts * 1000, t.delivery * 1000, restMs.back()};
        }
    }
    // The bare world takes each kept crowd, settles its new contacts over two untimed
    // steps, then steps a slice.
    for (const BareWorld::Crowd& crowd : crowds) {
        bare.Mirror(crowd);
        bare.Step();
        bare.Step();
        for (int i = 0; i < SLICE; ++i) {
            const double a = bench::ThreadCpuMs();
            bare.Step();
            bareMs.push_back(bench::ThreadCpuMs() - a);
        }
    }
    slow.Print(frames, monsters);
    Result r;
    r.fixturesBefore = fixturesBefore;
    r.fixturesAfter = physics.FixtureCounts();
    r.frames = static_cast<double>(engineMs.size());
    r.monsters = monsters;
    r.engineFrame = Summarise(engineMs);
    r.bareStep = Summarise(bareMs);
    r.copyStep = Summarise(copyMs);
    r.copyBodies = copyBodies;
    r.sync = Median(syncMs);
    r.world = Median(worldMs);
    r.contacts = Median(contactsMs);
    r.delivery = Median(deliveryMs);
    r.rest = Median(restMs);
    r.allocationsPerFrame = static_cast<double>(allocations) / static_cast<double>(engineMs.size());
    r.living = scene.manager->GetActiveMonsterCount();
    r.kills = scene.stats->MonstersKilled() - killsBefore;
    r.pooled = scene.Pooled();
    r.paused = paused;
    if (std::getenv("NOCTHAR_POOL_SIZES")) scene.PrintPools(stderr);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) WARMUP = std::atoi(argv[1]);
    if (argc > 2) MEASURED = std::max(SLICE, std::atoi(argv[2]));
    bench::ConfigureHeadless(DT);

    std::printf("playground frame (logic and physics, no drawing) against a bare Box2D step, processor time, %d warm-up and %d measured frames\n",
                WARMUP, MEASURED);
    std::printf("%9s %8s | %23s | %23s | %23s %6s | %11s | %11s %7s %6s %6s | %39s\n", "monsters", "living",
                "engine p50 / p99 / worst ms", "bare crowd p50/p99/worst", "bare copy p50/p99/worst", "bodies",
                "p50 ratio crowd copy", "alloc/frame", "kills", "made", "paused", "p50 ms: sync world contacts delivery rest");
    std::vector<int> counts = {200, 1000, 2000};
    if (argc > 3 && std::atoi(argv[3]) > 0) counts = {std::atoi(argv[3])};
    if (argc > 4) SEED = std::strtoull(argv[4], nullptr, 10);
    for (int n : counts) {
        const Result r = Run(n);
        std::printf("%9d %8d | %7.3f %7.3f %7.3f | %7.3f %7.3f %7.3f | %7.3f %7.3f %7.3f %6d | %5.2f %5.2f | %11.5f %7d %6d %6d | %7.3f %5.3f %8.3f %8.3f %5.3f\n",
                    r.monsters, r.living, r.engineFrame.p50, r.engineFrame.p99, r.engineFrame.worst, r.bareStep.p50,
                    r.bareStep.p99, r.bareStep.worst, r.copyStep.p50, r.copyStep.p99, r.copyStep.worst, r.copyBodies,
                    r.engineFrame.p50 / r.bareStep.p50, r.engineFrame.p50 / r.copyStep.p50, r.allocationsPerFrame,
                    r.kills, r.pooled, r.paused, r.sync, r.world, r.contacts, r.delivery, r.rest);
        bench::PrintFixtureChurn(stdout, "          ", r.fixturesBefore, r.fixturesAfter, r.frames);
    }
    std::printf("targets: at most 1 ms a frame at 200 monsters; at 2,000 at most 2.0x the bare step of the same bodies (the copy); 0 allocations a frame\n");
    engine::Application::Reset();
    return 0;
}
