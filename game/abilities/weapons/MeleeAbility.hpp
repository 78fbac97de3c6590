#pragma once
// The base of the weapons that show a blade next to the player for a moment and hit
// every monster its box touches: a cooldown loop that starts an attack, and the box
// hit that each frame of an attack runs against the target layer.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/values/UpgradeableDamage.hpp"
#include "game/abilities/values/UpgradeableKnockback.hpp"
#include "game/abilities/values/UpgradeableWeaponCooldown.hpp"
#include "game/foundations/containers/FastList.hpp"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace Nocthar {

class Monster;

class MeleeAbility : public Ability {
public:
    // Counter-clockwise degrees from +x in [-180, 180]; 0 for a (near) zero vector.
    static float DirectionAngle(engine::Vector2 d);

    UpgradeableDamage& Damage() { return damage; }
    UpgradeableKnockback& KnockbackValue() { return knockback; }
    UpgradeableWeaponCooldown& Cooldown() { return cooldown; }
    float TimeSinceLastAttack() const { return timeSinceLastAttack; }
    engine::SpriteRenderer* WeaponSprite() const { return weaponSpriteRenderer; }

    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Use() override;
    virtual void Attack() = 0;
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;

    // The player's centre (x, y) this frame.
    engine::Vector2 PlayerCentre() const;
    // The hit set of a new attack: empty, without giving back its memory.
    void ClearHits();
    // One frame of an attack: every collider in the rotated box not hit yet by this
    // attack is hit once; Hit decides how.
    void BoxHit(engine::Vector2 centre, engine::Vector2 size, engine::Vector2 direction);
    virtual void Hit(Monster* monster, float hitDamage, engine::Vector2 hitKnockback);
    void PlayAttackSound() const;

    engine::LayerMask targetLayer;
    UpgradeableDamage damage;
    UpgradeableKnockback knockback;
    UpgradeableWeaponCooldown cooldown;
    engine::SpriteRenderer* weaponSpriteRenderer = nullptr;
    float timeSinceLastAttack = 0;
    bool firstAttackDue = false;  // taken and not attacked yet
    engine::AudioClip* attackAudioClip = nullptr;
    FastList<engine::GameObject*> hitMonsters;

private:
    std::vector<engine::GameObject*> hitOrder;  // what ClearHits takes out again
    std::vector<engine::Collider2D*> overlaps;  // reused by every box query
};

}  // namespace Nocthar
