#pragma once
// Closes in on the player; within range it slows to half acceleration and throws
// boomerangs that come back to it, and it hurts the player on contact.
#include "game/battle/monsters/Monster.hpp"
#include "game/foundations/blueprints/monsters/BoomerangMonsterBlueprint.hpp"

namespace Nocthar {

class BoomerangMonster : public Monster {
public:
    bool Setup(int32_t monsterIndex, engine::Vector2 position, MonsterBlueprint* monsterBlueprint, float hpBuff,
               float movespeedBuff) override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnCollisionStay(const engine::Collision2D& collision) override;
    void ThrowBoomerang(engine::Vector2 target);

    float TimeSinceLastBoomerangAttack() const { return timeSinceLastBoomerangAttack; }
    float TimeSinceLastMeleeAttack() const { return timeSinceLastMeleeAttack; }
    int32_t BoomerangIndex() const { return boomerangIndex; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Transform* boomerangSpawnPosition = nullptr;
    BoomerangMonsterBlueprint* boomerangBlueprint = nullptr;
    float timeSinceLastBoomerangAttack = 0;
    float timeSinceLastMeleeAttack = 0;
    int32_t boomerangIndex = -1;
};

}  // namespace Nocthar
