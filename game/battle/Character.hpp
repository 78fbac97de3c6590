#pragma once
// The player's avatar. It accelerates on its body under a linear drag that makes full
// thrust settle at movement speed squared units per second, looks where it moves,
// takes hits through flat armor (a hit always costs up to 1), gathers experience one
// gain at a time through its queue (a level-up waits until the offer it opened is
// closed), flashes when hit and wipes itself away when it dies.
#include <cstdint>
#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/input/InputAction.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/abilities/values/UpgradeableArmor.hpp"
#include "game/abilities/values/UpgradeableMovementSpeed.hpp"
#include "game/battle/IDamageable.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/helpers/CoroutineQueue.hpp"
#include "game/foundations/helpers/SpriteAnimator.hpp"
#include "game/foundations/helpers/ZPositioner.hpp"
#include "game/foundations/spatial/ISpatialHashGridClient.hpp"

namespace Nocthar {

class AbilityManager;
class AbilitySelectionDialog;
class EntityManager;
class PointBar;
class StatsManager;

class Character : public IDamageable, public ISpatialHashGridClient {
public:
    // The slowest movement speed the drag is derived from: at 0 the drag would be
    // infinite, and near it a knockback (scaled by the drag's root) would fling the
    // body off at absurd speed.
    static constexpr float MIN_MOVEMENT_SPEED = CharacterBlueprint::MIN_MOVESPEED;

    void TakeDamage(float damage, engine::Vector2 knockback) override;
    void Knockback(engine::Vector2 knockback) override;

    engine::Vector2 Position() const override;
    engine::Vector2 Size() const override;
    CellSlotMap& ListIndexByCellIndex() override { return listIndexByCellIndex; }
    int32_t QueryID() const override { return queryID; }
    void SetQueryID(int32_t id) override { queryID = id; }

    virtual void Init(EntityManager* entityManager, AbilityManager* abilityManager, StatsManager* statsManager,
                      float hpBuff, int32_t armorBuff, float movespeedBuff, float luckBuff);

    void GainExp(float exp);
    void GainHealth(float health);
    // Derives the drag from the movement speed again (after an upgrade of it).
    void UpdateMoveSpeed();

    engine::Vector2 LookDirection() const { return lookDirection; }
    // A zero vector is ignored.
    void SetLookDirection(engine::Vector2 direction);
    engine::Transform* CenterTransform() const { return centerTransform; }
    engine::Collider2D* CollectableCollider() const { return collectableCollider; }
    float Luck() const;
    int32_t CurrentLevel() const { return currentLevel; }
    CharacterBlueprint* Blueprint() const { return characterBlueprint; }
    engine::Vector2 Velocity() const;
    engine::Event<float>& OnDealDamage() { return onDealDamage; }
    engine::Event<>& OnDeath() { return onDeath; }

    bool Alive() const { return alive; }
    float CurrentHealth() const { return currentHealth; }
    float MaxHealth() const { return maxHealth; }
    float CurrentExp() const { return currentExp; }
    float NextLevelExp() const { return nextLevelExp; }
    engine::Vector2 MoveDirection() const { return moveDirection; }
    UpgradeableMovementSpeed* MovementSpeed() const { return movementSpeed.get(); }
    UpgradeableArmor* Armor() const { return armor.get(); }
    AbilityManager* GetAbilityManager() const { return abilityManager; }
    EntityManager* GetEntityManager() const { return entityManager; }
    StatsManager* GetStatsManager() const { return statsManager; }

    // Input handlers, bound by the scene.
    void Move(engine::Vector2 direction) { moveDirection = direction; }
    void SetMoveDirection(const engine::InputActionCallbackContext& context);
    void SetLookDirecton(const engine::InputActionCallbackContext& context);
    void StartWalkAnimation();
    void StopWalkAnimation();

    void OnCreate() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void Reflect(engine::Reflector& r) override;

    // Designer references. The HUD pieces and the dialog live outside the character's
    // template; the scene sets them.
    engine::Transform* centerTransform = nullptr;
    engine::Transform* lookIndicator = nullptr;
    float lookIndicatorRadius = 0;
    engine::TextLabel* levelText = nullptr;
    AbilitySelectionDialog* abilitySelectionDialog = nullptr;
    PointBar* healthBar = nullptr;
    PointBar* expBar = nullptr;
    engine::Collider2D* collectableCollider = nullptr;
    engine::Collider2D* meleeHitboxCollider = nullptr;
    engine::Material* defaultMaterial = nullptr;
    engine::Material* hitMaterial = nullptr;
    engine::Material* deathMaterial = nullptr;
    engine::ParticleSystem* deathParticles = nullptr;

private:
    engine::Routine HitAnimation();
    engine::Routine DeathAnimation();
    engine::Routine GainExpCoroutine(float exp);
    engine::Routine LevelUpCoroutine();
    void RedrawLevelText();
    void SetSpriteSizeTo32x32();
    void ShowMaterial(engine::Material* material);

    CharacterBlueprint* characterBlueprint = nullptr;
    std::unique_ptr<UpgradeableMovementSpeed> movementSpeed;
    std::unique_ptr<UpgradeableArmor> armor;
    bool alive = true;
    int32_t currentLevel = 1;
    float currentExp = 0;
    float nextLevelExp = 5;
    float expToNextLevel = 5;
    float currentHealth = 0;
    float maxHealth = 0;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    SpriteAnimator* spriteAnimator = nullptr;
    AbilityManager* abilityManager = nullptr;
    EntityManager* entityManager = nullptr;
    StatsManager* statsManager = nullptr;
    engine::Rigidbody2D* rb = nullptr;
    ZPositioner* zPositioner = nullptr;
    engine::Vector2 lookDirection{1, 0};
    std::unique_ptr<CoroutineQueue> coroutineQueue;
    engine::RoutineHandle hitAnimationCoroutine;
    engine::Vector2 moveDirection;
    float luckBuff = 0;
    engine::Event<float> onDealDamage;
    engine::Event<> onDeath;
    CellSlotMap listIndexByCellIndex;
    int32_t queryID = -1;
};

}  // namespace Nocthar
