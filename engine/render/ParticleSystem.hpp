#pragma once
// Particles emitted from a circle around the object and drawn as sprites (or plain
// squares). Emission runs for the main duration (again and again when looping) at a
// rate per second plus bursts; each particle lives a random lifetime, flies outwards
// at a random speed under gravity, and blends its size and colour from start to end.
// World-space particles stay where they were emitted when the object moves; the
// object's scale scales sizes, speeds and the emission radius. Simulation runs on
// scaled time and stands still at time scale 0.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

enum class SimulationSpace { Local, World };

template <>
struct EnumNames<SimulationSpace> {
    static constexpr bool defined = true;
    static std::vector<EnumEntry> Entries() { return {{0, "Local"}, {1, "World"}}; }
};

struct ParticleBurst {
    float time = 0;
    int count = 0;
    void Reflect(Reflector& r) {
        r("time", time);
        r("count", count);
    }
};

class ParticleSystem : public Renderer {
public:
    void Play();
    // Stops emitting; the living particles play out (or vanish with clear).
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    // Emitting, or particles still alive after a play.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    // The main duration in seconds.
    float Duration() const { return duration_; }
    void SetDuration(float d) { duration_ = d > 0 ? d : 0.0001f; }
    bool Looping() const { return looping_; }
    void SetLooping(bool v) { looping_ = v; }
    bool EmissionEnabled() const { return emissionEnabled_; }
    void SetEmissionEnabled(bool v) { emissionEnabled_ = v; }
    float RateOverTime() const { return rateOverTime_; }
    void SetRateOverTime(float r) { rateOverTime_ = r < 0 ? 0 : r; }
    float ShapeRadius() const { return shapeRadius_; }
    void SetShapeRadius(float r) { shapeRadius_ = r < 0 ? 0 : r; }
    SimulationSpace Space() const { return space_; }
    void SetSpace(SimulationSpace s) { space_ = s; }
    void SetStartLifetime(float min, float max) { lifetime_ = {min, max}; }
    void SetStartSpeed(float min, float max) { speed_ = {min, max}; }
    void SetStartSize(float min, float max) { size_ = {min, max}; }
    void SetColors(Color start, Color end) { startColor_ = start, endColor_ = end; }
    void SetGravity(float g) { gravity_ = g; }
    void SetSprite(Sprite* s) { sprite_ = s; }
    void SetPlayOnEnable(bool v) { playOnEnable_ = v; }
    void SetMaxParticles(int n);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    Bounds GetBounds() const override;
    void Draw(RenderContext& ctx) override;
    void Reflect(Reflector& r) override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age, lifetime, size;
    };
    float Next(float min, float max);
    void Spawn();

    float duration_ = 1;
    bool looping_ = false;
    bool playOnEnable_ = true;
    bool emissionEnabled_ = true;
    float rateOverTime_ = 10;
    std::vector<ParticleBurst> bursts_;
    Vector2 lifetime_{1, 1};
    Vector2 speed_{1, 1};
    Vector2 size_{0.1f, 0.1f};
    float endSizeFactor_ = 1;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    float gravity_ = 0;
    float shapeRadius_ = 0;
    SimulationSpace space_ = SimulationSpace::World;
    int maxParticles_ = 1000;
    Sprite* sprite_ = nullptr;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float clock_ = 0;
    float emitDebt_ = 0;
    uint32_t rng_ = 0;
};

}  // namespace engine
