#pragma once
// Walks and stands like the ranged monster, but lobs thrown objects at where the
// player will be when they come to rest; it throws one more at its own feet as it
// dies.
#include "game/battle/monsters/Monster.hpp"
#include "game/foundations/blueprints/monsters/ThrowingMonsterBlueprint.hpp"

namespace Nocthar {

class ThrowingMonster : public Monster {
public:
    enum class State : int32_t { Walking = 0, Shooting = 1 };
    // The time in air handed to the thrown object, which works out its own.
    static constexpr float UNUSED_TIME_IN_AIR = -909;

    bool Setup(int32_t monsterIndex, engine::Vector2 position, MonsterBlueprint* monsterBlueprint, float hpBuff,
               float movespeedBuff) override;
    void OnPhysicsStep() override;
    engine::Routine Killed(bool killedByPlayer) override;
    void LaunchThrowable(engine::Vector2 targetPosition);

    State GetState() const { return state; }
    float TimeSinceLastAttack() const { return timeSinceLastAttack; }
    float OutOfRangeTime() const { return outOfRangeTime; }
    int32_t ThrowableIndex() const { return throwableIndex; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Transform* throwableSpawnPosition = nullptr;
    ThrowingMonsterBlueprint* throwingBlueprint = nullptr;
    float timeSinceLastAttack = 0;
    State state = State::Walking;
    float outOfRangeTime = 0;
    int32_t throwableIndex = -1;
};

}  // namespace Nocthar
