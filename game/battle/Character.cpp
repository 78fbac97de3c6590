/*
 * Runs the player's character: movement, health, experience, levels and death. OnCreate finds the
 * components and the chosen blueprint, and Init then builds the run's state from that blueprint
 * and the buffs. Input sets the move and look directions, physics steps turn the first into
 * velocity, and weapons read the second to aim. Experience goes through a coroutine queue so that
 * level-up menus can hold it up, and the alive flag shuts off damage, movement and experience once
 * death begins.
 */
#include "game/battle/Character.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/PointBar.hpp"
#include "game/run/StatsManager.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Character);

namespace {
constexpr float HIT_FLASH_SECONDS = 0.15f;
constexpr float DEATH_HOLD_SECONDS = 0.5f;
constexpr float SPRITE_SIDE = 0.32f;  // world units: a 32-pixel sprite at 100 pixels per unit
}  // namespace

void Character::OnCreate() {
    rb = GetComponent<engine::Rigidbody2D>();
    zPositioner = GetGameObject()->AddComponent<ZPositioner>();
    spriteAnimator = GetComponentInChildren<SpriteAnimator>(true);
    spriteRenderer = spriteAnimator ? spriteAnimator->GetComponent<engine::SpriteRenderer>() : nullptr;
    // Read once here, so the choice has to be stored before this component is created.
    characterBlueprint = CrossSceneData::CharacterBlueprint();
}

void Character::Init(EntityManager* entities, AbilityManager* abilities, StatsManager* stats, float hpBuff,
                     int32_t armorBuff, float movespeedBuff, float luck) {
    // Returns before the queue, armor and speed exist, which is why other methods test those
    // pointers.
    if (!characterBlueprint) {
        engine::Log::Error("Character " + GetGameObject()->Name() + " has no blueprint: no character was chosen");
        return;
    }
    entityManager = entities;
    abilityManager = abilities;
    statsManager = stats;
    // Damage that weapons report through this event is added to the run's statistics.
    if (statsManager) onDealDamage.Add(statsManager, &StatsManager::IncreaseDamageDealt);

    // GainExp drops experience until this queue exists.
    coroutineQueue = std::make_unique<CoroutineQueue>(this);
    coroutineQueue->StartLoop();

    maxHealth = characterBlueprint->hp + hpBuff;
    currentHealth = maxHealth;
    if (healthBar) healthBar->Setup(maxHealth, 0, maxHealth, true);
    if (expBar) expBar->Setup(currentExp, 0, nextLevelExp, true);

    currentLevel = 1;
    RedrawLevelText();

    if (spriteAnimator)
        spriteAnimator->Init(characterBlueprint->walkSpriteSequence, characterBlueprint->walkFrameTime, false);

    movementSpeed = std::make_unique<UpgradeableMovementSpeed>();
    movementSpeed->SetValue(characterBlueprint->movespeed + movespeedBuff);
    // The manager gets a raw pointer; this character keeps ownership of the value.
    if (abilityManager) abilityManager->RegisterUpgradeableValue(movementSpeed.get(), true);
    UpdateMoveSpeed();

    armor = std::make_unique<UpgradeableArmor>();
    armor->SetValue(characterBlueprint->armor + armorBuff);
    if (abilityManager) abilityManager->RegisterUpgradeableValue(armor.get(), true);

    luckBuff = luck;
    SetSpriteSizeTo32x32();
    zPositioner->Init(GetTransform());
}

void Character::UpdateMoveSpeed() {
    // An ability may ask before Init has made the value: applied once it exists.
    if (!rb || !movementSpeed || !characterBlueprint) return;
    float speed = movementSpeed->Value();
    // The floor keeps the division below from blowing up when the speed is zero or negative.
    if (!(speed >= MIN_MOVEMENT_SPEED)) speed = MIN_MOVEMENT_SPEED;  // also catches NaN
    // Drag falls with the square of the speed: acceleration 50 gives a drag of 2 at speed 5 and
    // 0.5 at speed 10. A higher speed value therefore works by braking less, not by pushing
    // harder.
    rb->SetLinearDrag(characterBlueprint->acceleration / (speed * speed));
}

void Character::OnPhysicsStep() {
    if (moveDirection.IsZero()) {
        StopWalkAnimation();
    } else {
        // Updated only while moving, so a standing character keeps facing, and aiming, the way it
        // last went.
        lookDirection = moveDirection;
    }
    // Nothing here caps the speed; the drag set in UpdateMoveSpeed has to balance this push.
    if (alive && rb && characterBlueprint)
        rb->SetVelocity(rb->Velocity() + moveDirection * characterBlueprint->acceleration * engine::Time::DeltaTime());
}

void Character::OnUpdate() {
    if (lookIndicator) {
        const engine::Vector2 p = lookDirection * lookIndicatorRadius;
        lookIndicator->SetLocalPosition({p.x, p.y, 0});
    }
    if (spriteRenderer) spriteRenderer->SetFlipX(lookDirection.x < 0);
}

void Character::Knockback(engine::Vector2 knockback) {
    if (!rb) return;
    // Scaled by the root of the drag, so a strongly braked body gets a harder kick: a drag of 4
    // doubles it.
    rb->SetVelocity(rb->Velocity() + knockback * std::sqrt(rb->LinearDrag()));
}

void Character::TakeDamage(float damage, engine::Vector2 knockback) {
    if (!alive) return;
    const float a = armor ? static_cast<float>(armor->Value()) : 0.0f;
    // Armor is subtracted, but a hit it would swallow still costs up to 1 point: against armor 5,
    // damage 8 takes 3, damage 4 takes 1 and damage 0.5 takes 0.5.
    const float taken = damage > a ? damage - a : std::min(damage, 1.0f);
    if (healthBar) healthBar->SubtractPoints(taken);
    currentHealth -= taken;
    Knockback(knockback);
    if (statsManager) statsManager->IncreaseDamageTaken(taken);

    if (currentHealth <= 0) {
        StartRoutine(DeathAnimation());
    } else {
        // The running flash is stopped first, or its end would restore the default material in the
        // middle of the new one.
        if (hitAnimationCoroutine) StopRoutine(hitAnimationCoroutine);
        hitAnimationCoroutine = StartRoutine(HitAnimation());
    }
}

void Character::ShowMaterial(engine::Material* material) {
    // Setting the same shared material again would drop the renderer's own copy, which
    // carries the wipe.
    if (spriteRenderer && material && spriteRenderer->SharedMaterial() != material)
        spriteRenderer->SetSharedMaterial(material);
}

engine::Routine Character::HitAnimation() {
    ShowMaterial(hitMaterial);
    co_await engine::WaitForSeconds(HIT_FLASH_SECONDS);
    ShowMaterial(defaultMaterial);
}

engine::Routine Character::DeathAnimation() {
    // Set before the first wait, so hits taken during the animation are ignored and cannot start a
    // second death.
    alive = false;
    ShowMaterial(deathMaterial);
    if (abilityManager) abilityManager->DestroyActiveAbilities();
    StopWalkAnimation();
    if (deathParticles) deathParticles->Play();

    // Measured once before the wipe; extents are half sizes.
    const float h = spriteRenderer ? spriteRenderer->GetBounds().extents.y * 2.0f : 0.0f;
    // Each renderer wipes its own copy of the material: the shared one is also the
    // monsters'.
    auto setWipe = [this](float wipe) {
        if (spriteRenderer && deathMaterial && spriteRenderer->SharedMaterial() == deathMaterial)
            spriteRenderer->GetMaterial()->SetFloat("_Wipe", wipe);
    };
    float t = 0;
    while (t < 1) {
        ShowMaterial(deathMaterial);  // a hit flash ending now cannot bring the default back
        if (deathParticles) {
            const engine::Vector3 p = GetTransform()->Position();
            // The particles sink from the sprite's height to the character's position as the wipe
            // runs: at t = 0.25 they are still three quarters of h up.
            deathParticles->GetTransform()->SetPosition({p.x, p.y + h * (1 - t), p.z});
        }
        setWipe(t);
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // The loop leaves with its last drawn t below 1, so the full wipe is set here.
    setWipe(1);
    co_await engine::WaitForSeconds(DEATH_HOLD_SECONDS);
    // Listeners hear of the death only after the one-second wipe and the hold, while the sprite is
    // still enabled.
    onDeath.Invoke();
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

void Character::GainHealth(float health) {
    if (healthBar) healthBar->AddPoints(health);
    // Capped at maxHealth, so surplus healing is lost.
    currentHealth = std::min(currentHealth + health, maxHealth);
}

void Character::GainExp(float exp) {
    if (!alive || !coroutineQueue) return;
    coroutineQueue->EnqueueCoroutine(GainExpCoroutine(exp));
}

engine::Routine Character::GainExpCoroutine(float exp) {
    // Tested again because the character may have died while this gain was queued.
    if (!alive) co_return;
    for (;;) {
        // Reaching the threshold exactly counts as a level. With 8 of 10 and a gain of 5, 2 points
        // fill the level and 3 carry over; if the next step is 12, the threshold becomes 22 and
        // the loop ends at 13.
        if (currentExp + exp < nextLevelExp) {
            currentExp += exp;
            if (expBar) expBar->AddPoints(exp);
            co_return;
        }
        exp -= nextLevelExp - currentExp;
        currentExp = nextLevelExp;
        if (expBar) expBar->Setup(currentExp, 0, nextLevelExp, true);
        // Waits until the menu closes, so a gain worth several levels opens one menu after
        // another.
        co_await LevelUpCoroutine();

        // The step itself grows, using the level just raised. The blueprint cannot be null here,
        // since the queue is made only after Init has checked it.
        expToNextLevel += characterBlueprint->LevelToExpIncrease(currentLevel);
        // Must come before nextLevelExp moves on: the old threshold is the bar's new lower end.
        if (expBar) expBar->Setup(currentExp, nextLevelExp, nextLevelExp + expToNextLevel, true);
        nextLevelExp += expToNextLevel;
    }
}

engine::Routine Character::LevelUpCoroutine() {
    if (!alive) co_return;
    currentLevel += 1;
    RedrawLevelText();
    // Without a dialog the level still counts, but no ability is offered.
    if (!abilitySelectionDialog) co_return;
    abilitySelectionDialog->Open(true);
    while (abilitySelectionDialog->MenuOpen()) co_await engine::NextFrame();
}

void Character::RedrawLevelText() {
    if (levelText) levelText->SetText("lv " + std::to_string(currentLevel));
}

void Character::SetSpriteSizeTo32x32() {
    if (!spriteRenderer || !spriteRenderer->GetSprite()) return;
    const engine::RectInt& rect = spriteRenderer->GetSprite()->Rect();
    if (rect.width <= 0 || rect.height <= 0) return;
    // The smaller ratio fits the longer side and keeps the proportions: a 64x32 sprite gets
    // min(0.5, 1) = 0.5 on both axes.
    const float s = std::min(SPRITE_SIDE / (rect.width / 100.0f), SPRITE_SIDE / (rect.height / 100.0f));
    spriteRenderer->GetTransform()->SetLocalScale({s, s, 1});
}

void Character::SetLookDirection(engine::Vector2 direction) {
    // A zero input is ignored, so weapons and the indicator keep the last direction.
    if (!direction.IsZero()) lookDirection = direction;
}

float Character::Luck() const {
    const float luck = (characterBlueprint ? characterBlueprint->luck : 0.0f) + luckBuff;
    // Luck never drops below 1, whatever the blueprint and the buff add up to.
    return std::max(luck, 1.0f);
}

engine::Vector2 Character::Velocity() const { return rb ? rb->Velocity() : engine::Vector2{}; }

engine::Vector2 Character::Position() const {
    const engine::Vector3 p = GetTransform()->Position();
    return {p.x, p.y};
}

engine::Vector2 Character::Size() const {
    return meleeHitboxCollider ? meleeHitboxCollider->Bounds().extents * 2.0f : engine::Vector2{};
}

void Character::SetMoveDirection(const engine::InputActionCallbackContext& context) {
    // Normalised so that diagonal input accelerates no faster than straight input.
    moveDirection = context.ReadValue<engine::Vector2>().Normalized();
}

void Character::SetLookDirecton(const engine::InputActionCallbackContext& context) {
    SetLookDirection(context.ReadValue<engine::Vector2>());
}

void Character::StartWalkAnimation() {
    // Only starting needs a living character; DeathAnimation stops the walk after alive has turned
    // false.
    if (alive && spriteAnimator) spriteAnimator->StartAnimating(false);
}

void Character::StopWalkAnimation() {
    if (spriteAnimator) spriteAnimator->StopAnimating(true);
}

void Character::Reflect(engine::Reflector& r) {
    r("centerTransform", centerTransform);
    r("lookIndicator", lookIndicator);
    r("lookIndicatorRadius", lookIndicatorRadius);
    r("levelText", levelText);
    r("abilitySelectionDialog", abilitySelectionDialog);
    r("healthBar", healthBar);
    r("expBar", expBar);
    r("collectableCollider", collectableCollider);
    r("meleeHitboxCollider", meleeHitboxCollider);
    r("defaultMaterial", defaultMaterial);
    r("hitMaterial", hitMaterial);
    r("deathMaterial", deathMaterial);
    r("deathParticles", deathParticles);
}

}  // namespace Nocthar
