#include "game/battle/monsters/BossMonster.hpp"

#include <charconv>
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/boss/BossAbility.hpp"
#include "game/battle/chests/Chest.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(BossMonster);

namespace {
// The number as its shortest plain text ("0", "1.5").
std::string PlainText(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::to_string(value);
}
}  // namespace

bool BossMonster::Setup(int32_t index, engine::Vector2 position, MonsterBlueprint* blueprint, float hpBuff,
                        float movespeedBuff) {
    auto* typed = dynamic_cast<BossMonsterBlueprint*>(blueprint);
    if (!typed) return RefuseBlueprint(blueprint, "BossMonsterBlueprint");
    if (!Monster::Setup(index, position, blueprint, hpBuff, movespeedBuff)) return false;
    bossBlueprint = typed;
    droppedChest.Reset();

    // A life that ended without the death sequence leaves its abilities behind.
    DestroyAbilities();
    abilities.reserve(typed->abilityPrefabs.size());
    for (engine::Template* prefab : typed->abilityPrefabs) {
        engine::GameObject* go = prefab ? engine::Instantiate(*prefab, GetTransform()) : nullptr;
        BossAbility* ability = go ? go->GetComponent<BossAbility>() : nullptr;
        if (!ability) {
            engine::Log::Error("Boss ability template \"" + (prefab ? prefab->Path() : std::string("(none)")) +
                               "\" of \"" + typed->Path() + "\" has no boss ability; the boss goes without it.");
            if (go) engine::Destroy(go);
            continue;
        }
        ability->Init(this, entityManager, playerCharacter);
        abilities.emplace_back(ability);
    }
    scores.assign(abilities.size(), 0.0f);

    act = StartRoutine(Act());
    return true;
}

void BossMonster::DestroyAbilities() {
    // Walked under the boss rather than through the references, which go stale once
    // the boss is back in its pool.
    GetGameObject()->GetComponentsInChildren(abilityWalk, true);
    for (BossAbility* ability : abilityWalk)
        if (!ability->GetGameObject()->IsDestroyRequested()) engine::Destroy(ability->GetGameObject());
    abilityWalk.clear();
    abilities.clear();
}

void BossMonster::OnUpdate() {
    Monster::OnUpdate();
    timeSinceLastMeleeAttack += engine::Time::DeltaTime();
}

engine::Routine BossMonster::Act() {
    for (;;) {
        float total = 0;
        for (size_t i = 0; i < abilities.size(); ++i) {
            BossAbility* ability = abilities[i].Get();
            scores[i] = ability ? ability->Score() : 0.0f;
            total += scores[i];
        }
        const float r = engine::Random::Range(0.0f, total);
        // Every ability stops, the chosen one too, before one runs: never two at once.
        BossAbility* chosen = nullptr;
        float running = 0;
        for (size_t i = 0; i < abilities.size(); ++i) {
            BossAbility* ability = abilities[i].Get();
            if (!ability) continue;
            ability->Deactivate();
            running += scores[i];
            if (!chosen && r < running) chosen = ability;
        }
        if (chosen) {
            const int64_t frame = engine::Time::FrameCount();
            co_await chosen->Activate();
            // An ability that could not run (its object switched off in its template)
            // ends at once; the loop must not spin within the frame.
            if (engine::Time::FrameCount() == frame) co_await engine::NextFrame();
        } else {
            engine::Log::Info(PlainText(total));
            co_await engine::WaitForSeconds(IDLE_SECONDS);
        }
    }
}

engine::Routine BossMonster::Killed(bool killedByPlayer) {
    // The ability objects go at the end of this frame, with their routines; nothing
    // calls them from here on.
    DestroyAbilities();
    StopRoutine(act);
    co_await Monster::Killed(killedByPlayer);
}

void BossMonster::DropLoot() {
    Monster::DropLoot();
    if (bossBlueprint && bossBlueprint->chestBlueprint && entityManager)
        droppedChest = engine::ObjectRef<Chest>(
            entityManager->SpawnChest(bossBlueprint->chestBlueprint, GetTransform()->Position().XY()));
}

void BossMonster::OnCollisionEnter(const engine::Collision2D& collision) {
    if (!collision.collider || !bossBlueprint) return;
    engine::GameObject* other = collision.collider->GetGameObject();
    if (bossBlueprint->meleeLayer.Contains(other->Layer())) Strike(other);
    // The chest it dropped as it died lies under it: that one is the player's to open.
    if (auto* chest = other->GetComponent<Chest>(); chest && chest != droppedChest.Get()) chest->OpenChest(false);
}

void BossMonster::Strike(engine::GameObject* target) {
    auto* damageable = target->GetComponentInParent<IDamageable>();
    if (!damageable) return;
    const engine::Vector2 u = (damageable->GetTransform()->Position() - GetTransform()->Position()).Normalized().XY();
    const engine::Vector2 knockback = u * bossBlueprint->meleeKnockback;
    if (timeSinceLastMeleeAttack > bossBlueprint->meleeAttackDelay) {
        timeSinceLastMeleeAttack = 0;
        damageable->TakeDamage(bossBlueprint->meleeDamage, knockback);
    } else {
        damageable->TakeDamage(0, knockback);
    }
}

void BossMonster::Move(engine::Vector2 direction, float deltaTime) {
    if (!rb || !monsterBlueprint) return;
    rb->SetVelocity(rb->Velocity() + direction * (monsterBlueprint->acceleration * deltaTime));
}

void BossMonster::Freeze() {
    if (rb) rb->SetVelocity({});
}

engine::Vector2 BossMonster::CenterPosition() const {
    return (centerTransform ? centerTransform : GetTransform())->Position().XY();
}

}  // namespace Nocthar
