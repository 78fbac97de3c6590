#pragma once
// The throwable that opens a gravity well where it comes to rest: the well grows to
// gravityRadius in a third of a second, holds for gravityDuration seconds and shrinks
// away, pulling every body of its layer towards its centre by gravityForce / d (none
// within cutoffRadius). It deals no damage.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "game/battle/ReservedQueryBuffer.hpp"
#include "game/battle/throwables/Throwable.hpp"

namespace engine {
class ParticleSystem;
}

namespace Nocthar {

class GravityThrowable : public Throwable {
public:
    // Made with room for the crowd a pull or blast may reach, once the crowd is known.
    void Init(EntityManager* entityManager, Character* playerCharacter) override;
    void Explode() override;
    void ApplyGravity(float radius);

    engine::GameObject* Well() const { return gravityWell; }
    float GravityRadius() const { return gravityRadius; }
    bool Pulling() const { return gravity.IsRunning(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Gravity();
    void ScaleWell(float size);

    engine::GameObject* gravityWell = nullptr;
    engine::ParticleSystem* wellParticles = nullptr;
    float gravityRadius = 1;
    float gravityForce = 1;
    float gravityDuration = 1;
    float cutoffRadius = 0.2f;

    engine::RoutineHandle gravity;
    std::vector<engine::Collider2D*> overlaps = ReservedQueryBuffer<engine::Collider2D*>();
};

}  // namespace Nocthar
