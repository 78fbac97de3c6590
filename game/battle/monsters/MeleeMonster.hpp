#pragma once
// Walks straight at the player and hurts it on contact, once per attack period while
// the contact lasts; time spent apart counts toward the next strike.
#include "game/battle/monsters/Monster.hpp"
#include "game/foundations/blueprints/monsters/MeleeMonsterBlueprint.hpp"

namespace Nocthar {

class MeleeMonster : public Monster {
public:
    bool Setup(int32_t monsterIndex, engine::Vector2 position, MonsterBlueprint* monsterBlueprint, float hpBuff,
               float movespeedBuff) override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnCollisionStay(const engine::Collision2D& collision) override;

    float TimeSinceLastAttack() const { return timeSinceLastAttack; }

private:
    MeleeMonsterBlueprint* meleeBlueprint = nullptr;
    float timeSinceLastAttack = 0;  // kept from one life to the next
};

}  // namespace Nocthar
