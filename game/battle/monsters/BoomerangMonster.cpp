/*
 * Drives a monster with two attacks on separate clocks: the physics step steers, counts toward the
 * next throw and throws in range, while contact callbacks strike on a clock that OnUpdate
 * advances. Setup has to succeed first, since the throws and strikes read their numbers from the
 * typed blueprint it stores. Neither clock is reset by Setup, so both carry over into a pooled
 * monster's next life.
 */
#include "game/battle/monsters/BoomerangMonster.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/boomerangs/Boomerang.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(BoomerangMonster);

bool BoomerangMonster::Setup(int32_t index, engine::Vector2 position, MonsterBlueprint* blueprint, float hpBuff,
                             float movespeedBuff) {
    // Checked before the base set-up, which adds the monster to the living ones: a blueprint of
    // the wrong kind must be refused before that happens.
    auto* typed = dynamic_cast<BoomerangMonsterBlueprint*>(blueprint);
    if (!typed) return RefuseBlueprint(blueprint, "BoomerangMonsterBlueprint");
    if (!Monster::Setup(index, position, blueprint, hpBuff, movespeedBuff)) return false;
    boomerangBlueprint = typed;
    boomerangIndex = entityManager ? entityManager->AddPoolForBoomerang(typed->boomerangPrefab) : -1;
    return true;
}

void BoomerangMonster::OnUpdate() {
    Monster::OnUpdate();
    timeSinceLastMeleeAttack += engine::Time::DeltaTime();
}

// Keeps moving and throwing while it dies, as its boomerangs are still out.
void BoomerangMonster::OnPhysicsStep() {
    if (!boomerangBlueprint) return;
    UpdateGridEntry();
    const float dt = engine::Time::DeltaTime();
    timeSinceLastBoomerangAttack += dt;
    float dist = 0;
    const engine::Vector2 u = ToPlayer2D(&dist);
    // Without a player the distance comes back as 0, which counts as in range; hence the player
    // check before the throw below.
    if (dist <= boomerangBlueprint->range) {
        Chase(u, 0.5f);
        // The clock also runs out of range, so a monster that took longer than one period to
        // arrive throws at once. An attack speed of 0.5 means 2 seconds between throws.
        if (timeSinceLastBoomerangAttack >= 1.0f / boomerangBlueprint->boomerangAttackSpeed) {
            if (playerCharacter) ThrowBoomerang(playerCharacter->GetTransform()->Position().XY());
            timeSinceLastBoomerangAttack = 0;
        }
    } else {
        Chase(u);
    }
}

void BoomerangMonster::ThrowBoomerang(engine::Vector2 target) {
    if (!entityManager || !boomerangBlueprint) return;
    engine::Transform* from = boomerangSpawnPosition ? boomerangSpawnPosition : GetTransform();
    Boomerang* b = entityManager->SpawnBoomerang(boomerangIndex, from->Position().XY(), boomerangBlueprint->boomerangDamage,
                                                 0, boomerangBlueprint->throwRange, boomerangBlueprint->throwTime,
                                                 boomerangBlueprint->targetLayer);
    if (b) b->Throw(from, target);
}

void BoomerangMonster::OnCollisionStay(const engine::Collision2D& collision) {
    if (!boomerangBlueprint || !collision.collider) return;
    // The layer decides only whether this contact counts; the damage goes to the player character,
    // not to the collider touched.
    if (!boomerangBlueprint->targetLayer.Contains(collision.collider->GetGameObject()->Layer())) return;
    if (!(timeSinceLastMeleeAttack >= 1.0f / boomerangBlueprint->atkspeed)) return;
    StrikePlayer(boomerangBlueprint->atk);
    timeSinceLastMeleeAttack = 0;
}

void BoomerangMonster::Reflect(engine::Reflector& r) {
    Monster::Reflect(r);
    r("boomerangSpawnPosition", boomerangSpawnPosition);
}

}  // namespace Nocthar
