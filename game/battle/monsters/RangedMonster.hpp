#pragma once
// Walks toward the player until it is within range, then stands and shoots; it walks
// again once it has spent more than timeAllowedOutsideRange seconds out of range
// without a break. Its shot timer and state carry over from one life to the next.
#include "game/battle/monsters/Monster.hpp"
#include "game/foundations/blueprints/monsters/RangedMonsterBlueprint.hpp"

namespace Nocthar {

class RangedMonster : public Monster {
public:
    enum class State : int32_t { Walking = 0, Shooting = 1 };

    bool Setup(int32_t monsterIndex, engine::Vector2 position, MonsterBlueprint* monsterBlueprint, float hpBuff,
               float movespeedBuff) override;
    void OnPhysicsStep() override;

    State GetState() const { return state; }
    float TimeSinceLastAttack() const { return timeSinceLastAttack; }
    float OutOfRangeTime() const { return outOfRangeTime; }
    int32_t ProjectileIndex() const { return projectileIndex; }

    void Reflect(engine::Reflector& r) override;

private:
    void LaunchProjectile(engine::Vector2 direction);

    engine::Transform* projectileSpawnPosition = nullptr;
    RangedMonsterBlueprint* rangedBlueprint = nullptr;
    float timeSinceLastAttack = 0;
    State state = State::Walking;
    float outOfRangeTime = 0;
    int32_t projectileIndex = -1;
};

}  // namespace Nocthar
