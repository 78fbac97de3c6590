/*
 * Simulates and draws a pool of particles with a fixed upper count. Play starts the clock and
 * wakes the per-frame hook; OnUpdate then ages and moves the living, emits new ones from bursts
 * and rate, and pauses the hook again once emission has ended and the last particle is gone.
 * Positions are world coordinates or offsets from the object, depending on the simulation space,
 * so GetBounds and Draw add the object's position only for local space.
 */
#include "engine/render/ParticleSystem.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

namespace {
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleSystem::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r("duration", duration_);
    r("looping", looping_);
    r("playOnEnable", playOnEnable_);
    r("emission", emissionEnabled_);
    r("rateOverTime", rateOverTime_);
    r("bursts", bursts_);
    r("startLifetime", lifetime_);
    r("startSpeed", speed_);
    r("startSize", size_);
    r("endSizeFactor", endSizeFactor_);
    r("startColor", startColor_);
    r("endColor", endColor_);
    r("gravity", gravity_);
    r("shapeRadius", shapeRadius_);
    r("simulationSpace", space_);
    r("maxParticles", maxParticles_);
    r("sprite", sprite_);
    // Made with its room even on an object that starts switched off (the fire of a
    // pooled molotov), whose creation hook runs only at its first play.
    if (r.Reading()) particles_.reserve(static_cast<size_t>(std::max(maxParticles_, 0)));
}

// The game's shared random source stays untouched: particles draw from their own.
float ParticleSystem::Next(float min, float max) {
    // Zero means not seeded yet. The seed is made odd, and the xorshift steps below never turn a
    // nonzero state into zero, so seeding happens once. It depends on the object's serial, so
    // systems with different serials can differ.
    if (rng_ == 0) rng_ = static_cast<uint32_t>(Serial() * 2654435761u) | 1u;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The low 24 bits give a value from 0 to 1 with both ends included, so max itself can come up.
    const float u = static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    return min + (max - min) * u;
}

// Lowering the limit removes no living particle; it only holds back new ones until the count has
// fallen below it.
void ParticleSystem::SetMaxParticles(int n) {
    maxParticles_ = std::max(n, 0);
    particles_.reserve(static_cast<size_t>(maxParticles_));
}

// Room for its content's most particles from the start: a pooled effect's first play
// then allocates nothing either.
// Until it plays, its per-frame hook is paused: a crowd's death effects wait idle.
void ParticleSystem::OnCreate() {
    particles_.reserve(static_cast<size_t>(maxParticles_));
    // Follows playing_ rather than always pausing, so a play that came before this hook goes on.
    SetHookPaused(HOOK_UPDATE, !playing_);
}

// Restarts the clock but keeps the particles still alive. Bursts at time 0 go out here, because
// OnUpdate fires only those with a later time.
void ParticleSystem::Play() {
    playing_ = true;
    SetHookPaused(HOOK_UPDATE, false);
    emitting_ = true;
    clock_ = 0;
    emitDebt_ = 0;
    particles_.reserve(static_cast<size_t>(maxParticles_));
    for (const ParticleBurst& b : bursts_)
        if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
    // With particles left, the system stays playing so that OnUpdate can let them finish; it then
    // ends the play itself.
    if (particles_.empty()) playing_ = false;
    if (!playing_) SetHookPaused(HOOK_UPDATE, true);
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // What does not fit is dropped, not kept for later: with 995 of 1000 alive, Emit(10) adds 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles_; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    const Transform* t = GetTransform();
    const float scale = std::fabs(t->LossyScale().x);
    const float angle = Next(0, 2 * PI);
    const Vector2 dir{std::cos(angle), std::sin(angle)};
    // The square root spreads particles evenly over the disc's area; without it they would crowd
    // at the centre. A draw of 0.25 gives half the radius, and half the radius encloses a quarter
    // of the area.
    const float r = shapeRadius_ * scale * std::sqrt(Next(0, 1));
    Vector2 pos = dir * r;
    if (space_ == SimulationSpace::World) pos += t->Position().XY();
    // The lifetime is kept above zero because Draw divides the age by it.
    particles_.push_back({pos, dir * (Next(speed_.x, speed_.y) * scale), 0, std::max(Next(lifetime_.x, lifetime_.y), 0.0001f),
                          Next(size_.x, size_.y) * scale});
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable_) Play();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    particles_.clear();
    playing_ = emitting_ = false;
    SetHookPaused(HOOK_UPDATE, true);
}

void ParticleSystem::OnUpdate() {
    if (!playing_) return;
    const float dt = Time::DeltaTime();
    if (dt <= 0) return;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still aged in
            // this pass. The order of particles is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= gravity_ * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission comes after the ageing loop, so new particles start at age 0 and first move on the
    // next update.
    if (emitting_) {
        const float before = clock_;
        clock_ += dt;
        for (const ParticleBurst& b : bursts_)
            if (b.time > 0 && b.time > before && b.time <= clock_ && emissionEnabled_) Emit(b.count);
        if (emissionEnabled_) {
            // The fraction is carried over, so that low rates work at high frame rates: 10 per
            // second over 0.25 s gives 2.5, of which 2 are emitted and 0.5 waits.
            emitDebt_ += rateOverTime_ * dt;
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
        }
        if (clock_ >= duration_) {
            if (looping_) {
                // Keeps the overshoot: at a duration of 1, a clock of 1.05 goes on from 0.05, so
                // loops do not drift.
                clock_ = std::fmod(clock_, duration_);
                for (const ParticleBurst& b : bursts_)
                    if (b.time <= 0 && emissionEnabled_) Emit(b.count);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
        SetHookPaused(HOOK_UPDATE, true);
    }
}

Bounds ParticleSystem::GetBounds() const {
    const Vector3 pos = GetTransform()->Position();
    if (particles_.empty()) return {pos, {}};
    // Starts inside out, so that the first particle sets both corners.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    const Vector2 origin = space_ == SimulationSpace::World ? Vector2{} : pos.XY();
    for (const Particle& p : particles_) {
        const Vector2 q = origin + p.position;
        lo = {std::min(lo.x, q.x - p.size / 2), std::min(lo.y, q.y - p.size / 2)};
        hi = {std::max(hi.x, q.x + p.size / 2), std::max(hi.y, q.y + p.size / 2)};
    }
    return {{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, pos.z}, {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, 0}};
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    const Texture* tex = nullptr;
    SDL_FRect src{0, 0, 1, 1};
    // The drawn part of the sprite within the particle's square (all of it unless trimmed).
    float fx0 = 0, fy0 = 0, fw = 1, fh = 1;
    if (sprite_ && sprite_->GetTexture() && sprite_->Rect().width > 0 && sprite_->Rect().height > 0) {
        const SpritePart part = sprite_->DrawPart();
        tex = part.texture;
        src = {static_cast<float>(part.sourceX), static_cast<float>(part.sourceY), static_cast<float>(part.local.width),
               static_cast<float>(part.local.height)};
        // Fractions of the untrimmed sprite: a 16 by 16 sprite whose drawn part is 8 wide from x 4
        // has fx0 0.25 and fw 0.5. The picture so keeps its place within the particle's square.
        const float rw = static_cast<float>(sprite_->Rect().width), rh = static_cast<float>(sprite_->Rect().height);
        fx0 = static_cast<float>(part.local.x) / rw, fy0 = static_cast<float>(part.local.y) / rh;
        fw = static_cast<float>(part.local.width) / rw, fh = static_cast<float>(part.local.height) / rh;
    }
    const Vector2 origin = space_ == SimulationSpace::World ? Vector2{} : GetTransform()->Position().XY();
    for (const Particle& p : particles_) {
        const float u = p.age / p.lifetime;
        // A size of 0.2 with an end factor of 0.5 is 0.15 units at half its life, or 15 pixels at
        // 100 pixels per unit.
        const float size = p.size * (1 + (endSizeFactor_ - 1) * u) * ctx.pixelsPerUnit;
        if (size <= 0) continue;
        const Vector2 q = ctx.ToPixel(origin + p.position);
        ctx.device->DrawRect(tex, false, src, {q.x - size / 2 + fx0 * size, q.y - size / 2 + fy0 * size, fw * size, fh * size},
                             Mix(startColor_, endColor_, u));
    }
}

}  // namespace engine
