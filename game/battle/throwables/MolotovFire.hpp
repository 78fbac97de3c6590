#pragma once
// The fire a molotov leaves: grows to fireRadius, burns everything of the target layer
// within it fireDamageRate times a second for its duration (every hit through the
// molotov's own Damage), then shrinks away.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/battle/ReservedQueryBuffer.hpp"

namespace engine {
class Collider2D;
class ParticleSystem;
}  // namespace engine

namespace Nocthar {

class MolotovThrowable;

class MolotovFire : public engine::Component {
public:
    // The number of burns of a fire: none when the duration or the rate is 0 or less.
    static int BurnCount(float duration, float fireDamageRate);

    // Damage and knockback are not used: the burns deal the molotov's own values.
    engine::Routine Burn(MolotovThrowable* molotov, float damage, float knockback, float duration, float fireRadius,
                         float fireDamageRate, engine::LayerMask targetLayer);

    int Burns() const { return burns; }

    void Reflect(engine::Reflector& r) override;

private:
    void Scale(float size);

    engine::ParticleSystem* fireParticles = nullptr;
    int burns = 0;  // burns of the current fire so far
    std::vector<engine::Collider2D*> overlaps = ReservedQueryBuffer<engine::Collider2D*>();
};

}  // namespace Nocthar
