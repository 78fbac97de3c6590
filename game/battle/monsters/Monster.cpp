#include "game/battle/monsters/Monster.hpp"

#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"

namespace Nocthar {

void Monster::OnCreate() {
    rb = GetComponent<engine::Rigidbody2D>();
    monsterLegsCollider = GetComponent<engine::CircleCollider2D>();
    monsterSpriteAnimator = GetComponentInChildren<SpriteAnimator>(true);
    monsterSpriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
    zPositioner = GetGameObject()->AddComponent<ZPositioner>();
    if (monsterSpriteRenderer) {
        monsterHitbox = monsterSpriteRenderer->GetGameObject()->AddComponent<engine::BoxCollider2D>();
        monsterHitbox->SetIsTrigger(true);
    }
    // Room for the death listeners a monster gathers in one life (the aura's, the
    // run's, a few bleeds), so that subscribing in a fight allocates nothing.
    onKilled.Reserve(KILLED_LISTENERS_RESERVED);
}

void Monster::Init(EntityManager* manager, Character* player) {
    entityManager = manager;
    playerCharacter = player;
    if (zPositioner && playerCharacter) zPositioner->Init(playerCharacter->GetTransform());
    // Off until a set-up has shaped them, as after every death: so each life makes its
    // fixtures once, in their place and at their size. (Switched on once already, so
    // that their room for contacts is kept from the pool's filling, not the first take.)
    if (monsterHitbox) monsterHitbox->SetEnabled(false);
    if (monsterLegsCollider) monsterLegsCollider->SetEnabled(false);
    // Made with the pooled object rather than at its first take in a fight.
    if (!centerTransform) centerTransform = engine::GameObject::Create("Center Transform", GetTransform())->GetTransform();
}

void Monster::SetWalking(bool walking) {
    if (!monsterSpriteAnimator) return;
    if (walking) monsterSpriteAnimator->StartAnimating(false);
    else monsterSpriteAnimator->StopAnimating(false);
}

bool Monster::RefuseBlueprint(const MonsterBlueprint* blueprint, const char* kind) const {
    engine::Log::Error("Monster \"" + GetGameObject()->Name() + "\" cannot take the blueprint \"" +
                       (blueprint ? blueprint->Path() : std::string("(none)")) + "\": it is not a " + kind +
                       "; the monster goes back to its pool.");
    return false;
}

bool Monster::Setup(int32_t index, engine::Vector2 position, MonsterBlueprint* blueprint, float hpBuff,
                    float movespeedBuff) {
    if (!blueprint) return RefuseBlueprint(blueprint, "monster blueprint");
    monsterBlueprint = blueprint;
    monsterIndex = index;

    if (rb) rb->SetPosition(position);
    GetTransform()->SetPosition({position, 0});

    alive = true;
    currentHealth = blueprint->hp + hpBuff;
    if (entityManager) entityManager->LivingMonsters().Add(this);

    if (monsterSpriteAnimator) {
        monsterSpriteAnimator->Init(blueprint->walkSpriteSequence, blueprint->walkFrameTime, true);
        monsterSpriteAnimator->StartAnimating(true);
    }

    engine::Vector2 hitboxOffset;
    if (monsterHitbox && monsterSpriteRenderer) {
        // Shaped while they are off (since the last death), then switched on: one
        // fixture each made for the life, at the new place, instead of one made where
        // the monster died and then remade at another blueprint's size and moved. (In a
        // refill of the whole field, each shape taken away also costs Box2D a walk over
        // every shape made or moved before it since the last step.)
        const engine::Vector3 size = monsterSpriteRenderer->GetBounds().Size();
        if (monsterLegsCollider) {
            monsterLegsCollider->SetRadius(size.x / 2.5f);
            monsterLegsCollider->SetEnabled(true);
        }
        monsterHitbox->SetSize({size.x, size.y});
        hitboxOffset = {0, size.y / 2.0f};
        monsterHitbox->SetOffset(hitboxOffset);
        monsterHitbox->SetEnabled(true);
    } else if (monsterLegsCollider) {
        monsterLegsCollider->SetEnabled(true);
    }
    // The circle's box keeps its size for the life: asked for at every grid update.
    gridSize = monsterLegsCollider ? monsterLegsCollider->Bounds().Size() : engine::Vector2{};

    if (!centerTransform) {
        centerTransform = engine::GameObject::Create("Center Transform", GetTransform())->GetTransform();
    }
    const engine::Vector3 here = GetTransform()->Position();
    centerTransform->SetPosition({here.x + hitboxOffset.x, here.y + hitboxOffset.y, here.z});

    const float mean = blueprint->movespeed + movespeedBuff;
    float speed = engine::Random::Range(mean - MonsterBlueprint::SPEED_SPREAD, mean + MonsterBlueprint::SPEED_SPREAD);
    // A buff may push the speed to 0 or below; the drag stays finite.
    if (!(speed >= MIN_MOVE_SPEED)) speed = MIN_MOVE_SPEED;
    if (rb) {
        rb->SetLinearDrag(blueprint->acceleration / (speed * speed));
        rb->SetVelocity({});
    }
    StopAllRoutines();
    return true;
}

void Monster::OnUpdate() {
    if (!playerCharacter || !rb || !monsterSpriteRenderer) return;
    monsterSpriteRenderer->SetFlipX(playerCharacter->GetTransform()->Position().x - rb->Position().x < 0);
}

engine::Vector2 Monster::Position() const { return GetTransform()->Position().XY(); }

engine::Vector2 Monster::Size() const { return gridSize; }

void Monster::TakeDamage(float damage, engine::Vector2 knockback) {
    if (!alive) return;
    if (entityManager) {
        const engine::Transform* at = monsterSpriteRenderer ? monsterSpriteRenderer->GetTransform() : GetTransform();
        entityManager->SpawnDamageText(at->Position().XY(), damage);
    }
    currentHealth -= damage;
    onDamaged.Invoke(this, currentHealth);
    StopRoutine(hitAnimationCoroutine);
    if (!knockback.IsZero() && rb) rb->SetVelocity(rb->Velocity() + knockback * std::sqrt(rb->LinearDrag()));
    if (currentHealth > 0) {
        hitAnimationCoroutine = StartRoutine(HitAnimation());
    } else {
        StartRoutine(Killed(true));
    }
}

void Monster::Knockback(engine::Vector2 knockback) {
    if (rb) rb->SetVelocity(rb->Velocity() + knockback * std::sqrt(rb->LinearDrag()));
}

void Monster::SetSpriteMaterial(engine::Material* material) {
    if (monsterSpriteRenderer && material) monsterSpriteRenderer->SetSharedMaterial(material);
}

engine::Routine Monster::HitAnimation() {
    SetSpriteMaterial(whiteMaterial);
    co_await engine::WaitForSeconds(HIT_FLASH_SECONDS);
    SetSpriteMaterial(defaultMaterial);
}

engine::Routine Monster::Killed(bool killedByPlayer) {
    // May run on the entity manager: it ends quietly if this monster is destroyed, or
    // returned to its pool and taken again, while it waits.
    const engine::ObjectRef<Monster> self(this);
    alive = false;
    if (monsterHitbox) monsterHitbox->SetEnabled(false);
    if (entityManager) entityManager->LivingMonsters().Remove(this);
    if (killedByPlayer) DropLoot();
    if (deathParticles) deathParticles->Play();

    co_await HitAnimation();
    if (!self.Get()) co_return;

    if (deathParticles) {
        if (monsterSpriteRenderer) monsterSpriteRenderer->SetEnabled(false);
        if (shadow) shadow->SetActive(false);
        co_await engine::WaitForSeconds(deathParticles->Duration() - HIT_FLASH_SECONDS);
        if (!self.Get()) co_return;
        if (monsterSpriteRenderer) monsterSpriteRenderer->SetEnabled(true);
        if (shadow) shadow->SetActive(true);
    }

    onKilled.Invoke(this);
    onKilled.Clear();
    // The legs go with the body, as the return would take them, but stay off for the
    // next set-up to make them at their new place and size.
    if (monsterLegsCollider) monsterLegsCollider->SetEnabled(false);
    if (entityManager) entityManager->DespawnMonster(monsterIndex, this, killedByPlayer);
}

void Monster::DropLoot() {
    if (!monsterBlueprint || !entityManager) return;
    GemType gem;
    if (monsterBlueprint->gemLootTable.TryDropLoot(gem))
        entityManager->SpawnExpGem(GetTransform()->Position().XY(), gem, true);
}

void Monster::Chase(engine::Vector2 direction, float factor) {
    if (!rb || !monsterBlueprint) return;
    rb->SetVelocity(rb->Velocity() + direction * (monsterBlueprint->acceleration * engine::Time::DeltaTime() * factor));
}

engine::Vector2 Monster::ToPlayer2D(float* distance) const {
    if (!playerCharacter) {
        if (distance) *distance = 0;
        return {};
    }
    const engine::Vector2 d = playerCharacter->GetTransform()->Position().XY() - GetTransform()->Position().XY();
    if (distance) *distance = d.Magnitude();
    return d.Normalized();
}

engine::Vector2 Monster::PlayerVelocity() const { return playerCharacter ? playerCharacter->Velocity() : engine::Vector2{}; }

void Monster::StrikePlayer(float damage) {
    if (playerCharacter) static_cast<IDamageable*>(playerCharacter)->TakeDamage(damage, {});
}

void Monster::UpdateGridEntry() {
    if (entityManager && entityManager->Grid()) entityManager->Grid()->UpdateClient(this);
}

void Monster::Reflect(engine::Reflector& r) {
    r("defaultMaterial", defaultMaterial);
    r("whiteMaterial", whiteMaterial);
    r("deathParticles", deathParticles);
    r("shadow", shadow);
}

}  // namespace Nocthar
