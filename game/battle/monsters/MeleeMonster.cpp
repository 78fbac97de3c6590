/*
 * Steers toward the player in the physics step and strikes from the contact callback, paced by a
 * clock that OnUpdate advances. Setup stores the typed blueprint that holds the strike's layer,
 * rate and damage.
 */
#include "game/battle/monsters/MeleeMonster.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "game/battle/Character.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(MeleeMonster);

bool MeleeMonster::Setup(int32_t index, engine::Vector2 position, MonsterBlueprint* blueprint, float hpBuff,
                         float movespeedBuff) {
    auto* typed = dynamic_cast<MeleeMonsterBlueprint*>(blueprint);
    if (!typed) return RefuseBlueprint(blueprint, "MeleeMonsterBlueprint");
    if (!Monster::Setup(index, position, blueprint, hpBuff, movespeedBuff)) return false;
    meleeBlueprint = typed;
    return true;
}

void MeleeMonster::OnUpdate() {
    Monster::OnUpdate();
    timeSinceLastAttack += engine::Time::DeltaTime();
}

void MeleeMonster::OnPhysicsStep() {
    if (!playerCharacter) return;
    // The offset in depth too, as the sprites are sorted by it; its x and y steer.
    const engine::Vector3 d = playerCharacter->GetTransform()->Position() - GetTransform()->Position();
    // Normalized with depth included, so a depth offset weakens the push: (3, 0, 4) steers with x
    // = 0.6, not 1.
    const engine::Vector3 u = d.Normalized();
    Chase({u.x, u.y});
    UpdateGridEntry();
}

void MeleeMonster::OnCollisionStay(const engine::Collision2D& collision) {
    // The legs collider stays on until the death sequence ends, so contacts can still arrive from
    // a dying monster.
    if (!alive || !meleeBlueprint || !collision.collider) return;
    if (!meleeBlueprint->meleeLayer.Contains(collision.collider->GetGameObject()->Layer())) return;
    const float period = 1.0f / meleeBlueprint->atkspeed;
    if (!(timeSinceLastAttack >= period)) return;
    StrikePlayer(meleeBlueprint->atk);
    // Keeps the remainder but drops whole missed periods: with a period of 0.5, a clock at 1.2
    // gives one strike and restarts at 0.2.
    timeSinceLastAttack = engine::Mathf::Repeat(timeSinceLastAttack, period);
}

}  // namespace Nocthar
