#pragma once
// The boss kind of monster: the mini boss and the final boss, from the entity
// manager's boss pool (which its screen-wide kill spares). It has no movement of its
// own: every spawn builds one ability object per template of its blueprint, and an
// endless loop draws one ability at a time by weight of their scores and runs it to its
// end. On contact it strikes what lies on its melee layers (damage at most once per
// meleeAttackDelay, the knockback every time) and opens any chest it bumps into, but
// never the chest it dropped itself as it died. A player's kill drops a gem and the
// blueprint's chest.
#include <vector>

#include "engine/core/ObjectRef.hpp"
#include "game/battle/boss/BossAbility.hpp"
#include "game/battle/chests/Chest.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/foundations/blueprints/monsters/BossMonsterBlueprint.hpp"

namespace Nocthar {

class BossMonster : public Monster {
public:
    // A draw that chose nothing waits this long before the next.
    static constexpr float IDLE_SECONDS = 1;

    bool Setup(int32_t monsterIndex, engine::Vector2 position, MonsterBlueprint* monsterBlueprint, float hpBuff,
               float movespeedBuff) override;
    void OnUpdate() override;
    engine::Routine Killed(bool killedByPlayer) override;
    void DropLoot() override;
    void OnCollisionEnter(const engine::Collision2D& collision) override;

    // The abilities' push: velocity += acceleration x direction x deltaTime.
    void Move(engine::Vector2 direction, float deltaTime);
    // For designer bindings.
    engine::Rigidbody2D* Rigidbody() const { return rb; }
    SpriteAnimator* Animator() const { return monsterSpriteAnimator; }
    void Freeze();

    engine::Vector2 CenterPosition() const;
    BossMonsterBlueprint* BossBlueprint() const { return bossBlueprint; }
    // The abilities of the current life, in the blueprint's order; empty once it died.
    const std::vector<engine::ObjectRef<BossAbility>>& Abilities() const { return abilities; }
    bool Acting() const { return act.IsRunning(); }
    float TimeSinceLastMeleeAttack() const { return timeSinceLastMeleeAttack; }

private:
    engine::Routine Act();
    void DestroyAbilities();
    void Strike(engine::GameObject* target);

    BossMonsterBlueprint* bossBlueprint = nullptr;
    std::vector<engine::ObjectRef<BossAbility>> abilities;
    std::vector<float> scores;  // one per ability, kept so a draw allocates nothing
    std::vector<BossAbility*> abilityWalk;
    engine::RoutineHandle act;
    float timeSinceLastMeleeAttack = 0;  // kept from one life to the next
    engine::ObjectRef<Chest> droppedChest;
};

}  // namespace Nocthar
