#pragma once
// A damage aura around the player: it hurts every monster inside it at a fixed rate,
// and each monster once more when it first touches it in a life.
#include <vector>

#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/values/UpgradeableAOE.hpp"
#include "game/abilities/values/UpgradeableDamage.hpp"
#include "game/abilities/values/UpgradeableDamageRate.hpp"
#include "game/abilities/values/UpgradeableKnockback.hpp"
#include "game/foundations/containers/FastList.hpp"

namespace Nocthar {

class IDamageable;

class GarlicAbility : public Ability {
public:
    GarlicAbility() { rarity = Rarity::Common; }

    void Init(AbilityManager* abilityManager, EntityManager* entityManager, Character* playerCharacter) override;
    // One aura hit, pushed away from the player.
    void Damage(IDamageable* target);

    UpgradeableAOE& Radius() { return radius; }
    UpgradeableDamageRate& DamageRate() { return damageRate; }
    float TimeSinceLastAttack() const { return timeSinceLastAttack; }
    engine::CircleCollider2D* DamageCollider() const { return damageCollider; }
    engine::SpriteRenderer* Picture() const { return spriteRenderer; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider2D* other) override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Use() override;
    void Upgrade() override;
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;
    // Trigger, pulse circle and picture follow the radius value, whichever upgrade
    // changed it (this weapon's own step or a global area upgrade).
    void ApplyRadius();

    engine::LayerMask monsterLayer;
    UpgradeableDamage damage;
    UpgradeableAOE radius;
    UpgradeableDamageRate damageRate;
    UpgradeableKnockback knockback;
    float timeSinceLastAttack = 0;
    bool firstAttackDue = false;  // taken and not attacked yet
    FastList<engine::GameObject*> hitMonsters;
    engine::CircleCollider2D* damageCollider = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;

private:
    std::vector<engine::Collider2D*> overlaps;  // reused by every pulse
};

}  // namespace Nocthar
