#pragma once
// The base of every enemy. A monster is a pooled component: its pool makes it (the
// creation hook finds its body, colliders, sprite and animator and adds its hitbox)
// and binds it once (Init); every spawn arms it with a blueprint (Setup). It chases
// the player under acceleration and drag, takes hits with a damage number and a
// white flash, and the hit that brings its health to 0 or below starts the death
// sequence, which ends by handing it back to the entity manager.
//
// A blueprint of another kind than the monster's is refused by the kind's Setup
// before anything is armed (logged); the entity manager returns the monster to its
// pool then.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/IDamageable.hpp"
#include "game/foundations/blueprints/MonsterBlueprint.hpp"
#include "game/foundations/helpers/SpriteAnimator.hpp"
#include "game/foundations/helpers/ZPositioner.hpp"
#include "game/foundations/spatial/ISpatialHashGridClient.hpp"

namespace Nocthar {

class EntityManager;
class Character;

class Monster : public IDamageable, public ISpatialHashGridClient {
public:
    static constexpr float HIT_FLASH_SECONDS = 0.15f;
    // The slowest speed a spawn may draw: the drag divides by its square.
    static constexpr float MIN_MOVE_SPEED = 0.01f;

    void TakeDamage(float damage, engine::Vector2 knockback) override;
    void Knockback(engine::Vector2 knockback) override;

    engine::Vector2 Position() const override;
    engine::Vector2 Size() const override;
    CellSlotMap& ListIndexByCellIndex() override { return listIndexByCellIndex; }
    int32_t QueryID() const override { return queryID; }
    void SetQueryID(int32_t id) override { queryID = id; }

    void OnCreate() override;
    virtual void Init(EntityManager* entityManager, Character* playerCharacter);
    // False when the blueprint is not of this monster's kind: nothing was armed.
    virtual bool Setup(int32_t monsterIndex, engine::Vector2 position, MonsterBlueprint* monsterBlueprint,
                       float hpBuff, float movespeedBuff);
    void OnUpdate() override;
    void OnPhysicsStep() override {}
    // The death sequence; the caller runs it as a routine (on this monster, or on
    // the entity manager for a kill that is not the player's).
    virtual engine::Routine Killed(bool killedByPlayer);
    virtual void DropLoot();

    float HP() const { return currentHealth; }
    bool Alive() const { return alive; }
    int32_t MonsterIndex() const { return monsterIndex; }
    MonsterBlueprint* Blueprint() const { return monsterBlueprint; }
    engine::Transform* CenterTransform() const { return centerTransform; }
    engine::Rigidbody2D* Body() const { return rb; }
    engine::BoxCollider2D* Hitbox() const { return monsterHitbox; }
    engine::SpriteRenderer* SpriteRenderer() const { return monsterSpriteRenderer; }
    engine::Event<Monster*>& OnKilled() { return onKilled; }
    engine::Event<Monster*, float>& OnDamaged() { return onDamaged; }

    void Reflect(engine::Reflector& r) override;

protected:
    // The kinds' chase step: velocity += u x acceleration x step time x factor.
    void Chase(engine::Vector2 direction, float factor = 1.0f);
    // Toward the player in the plane, zero within 1e-5.
    engine::Vector2 ToPlayer2D(float* distance = nullptr) const;
    engine::Vector2 PlayerVelocity() const;
    void StrikePlayer(float damage);
    void UpdateGridEntry();
    // The blueprint is not of the monster's kind: logged, nothing armed.
    bool RefuseBlueprint(const MonsterBlueprint* blueprint, const char* kind) const;
    // The stand-and-fire step of the ranged and throwing kinds: walk toward the player
    // until within range, then stand and fire at the attack rate (the timer goes to 0
    // when it fires), and walk again after more than the allowed time out of range.
    // True on the step it fires.
    template <class State>
    bool StandAndFireStep(State& state, float& sinceAttack, float& outOfRange, float range, float atkspeed,
                          float allowedOutside, engine::Vector2 toPlayer, float distance, float dt) {
        if (state == State::Walking) {
            Chase(toPlayer);
            UpdateGridEntry();
            if (distance <= range) {
                state = State::Shooting;
                SetWalking(false);
            }
            return false;
        }
        sinceAttack += dt;
        const bool fire = sinceAttack >= 1.0f / atkspeed;
        if (fire) sinceAttack = 0;
        outOfRange = distance <= range ? 0 : outOfRange + dt;
        if (outOfRange > allowedOutside) {
            state = State::Walking;
            SetWalking(true);
        }
        return fire;
    }
    // Starts or stops the walk cycle where it stands.
    void SetWalking(bool walking);

    engine::Routine HitAnimation();
    void SetSpriteMaterial(engine::Material* material);

    // What the per-step and per-frame hooks read comes first, together with the
    // grid's entry below, so that a crowd's hooks touch few lines of each monster.
    Character* playerCharacter = nullptr;
    engine::Rigidbody2D* rb = nullptr;
    MonsterBlueprint* monsterBlueprint = nullptr;
    EntityManager* entityManager = nullptr;
    engine::SpriteRenderer* monsterSpriteRenderer = nullptr;
    bool alive = true;
    float currentHealth = 0;

private:
    CellSlotMap listIndexByCellIndex;
    int32_t queryID = -1;
    engine::Vector2 gridSize;  // the legs' box, measured at Setup

protected:
    engine::Material* defaultMaterial = nullptr;
    engine::Material* whiteMaterial = nullptr;
    engine::ParticleSystem* deathParticles = nullptr;
    engine::GameObject* shadow = nullptr;
    engine::BoxCollider2D* monsterHitbox = nullptr;
    engine::CircleCollider2D* monsterLegsCollider = nullptr;
    int32_t monsterIndex = -1;
    SpriteAnimator* monsterSpriteAnimator = nullptr;
    ZPositioner* zPositioner = nullptr;
    engine::RoutineHandle hitAnimationCoroutine;
    engine::Transform* centerTransform = nullptr;

private:
    static constexpr size_t KILLED_LISTENERS_RESERVED = 4;
    engine::Event<Monster*> onKilled;
    engine::Event<Monster*, float> onDamaged;
};

}  // namespace Nocthar
