#pragma once
// The throwable that bursts into a ring of fragment projectiles: the first straight
// up, the others clockwise at equal angles. Each fragment forwards its hits to the hit
// event of the throw it came from, which stays with that throw's listeners even after
// the grenade has gone back to its pool and serves another thrower.
#include "engine/core/Template.hpp"
#include "game/battle/throwables/Throwable.hpp"

namespace Nocthar {

class GrenadeThrowable : public Throwable {
public:
    void Init(EntityManager* entityManager, Character* playerCharacter) override;
    void SetupGrenade(int32_t fragmentCount);
    void Explode() override;

    int32_t FragmentCount() const { return fragmentCount; }
    int32_t ProjectileIndex() const { return projectileIndex; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Template* fragmentPrefab = nullptr;
    float fragmentSpeed = 0;
    int32_t fragmentCount = 0;
    int32_t projectileIndex = -1;
};

}  // namespace Nocthar
