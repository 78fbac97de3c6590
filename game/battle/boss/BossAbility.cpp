/*
 * Holds what the boss's abilities share: the binding to boss and player, the stop, and the walk
 * toward the player. Init fills the pointers that the physics step and the two player helpers
 * read; without a boss the step does nothing.
 */
#include "game/battle/boss/BossAbility.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/monsters/BossMonster.hpp"

namespace Nocthar {

void BossAbility::Init(BossMonster* owner, EntityManager* manager, Character* player) {
    monster = owner;
    entityManager = manager;
    playerCharacter = player;
}

void BossAbility::Deactivate() {
    active = false;
    StopAllRoutines();
}

void BossAbility::OnPhysicsStep() {
    if (!PushesBoss() || !monster) return;
    monster->Move(DirectionToPlayer(), engine::Time::DeltaTime());
    if (entityManager && entityManager->Grid()) entityManager->Grid()->UpdateClient(monster);
}

float BossAbility::DistanceToPlayer() const {
    if (!monster || !playerCharacter) return 0;
    return engine::Vector2::Distance(monster->GetTransform()->Position().XY(),
                                     playerCharacter->GetTransform()->Position().XY());
}

engine::Vector2 BossAbility::DirectionToPlayer() const {
    if (!monster || !playerCharacter) return {};
    // Normalized in 3D before z is dropped, so a difference in z shortens the result: an offset of
    // (3, 0, 4) gives (0.6, 0).
    const engine::Vector3 u =
        (playerCharacter->GetTransform()->Position() - monster->GetTransform()->Position()).Normalized();
    return u.XY();
}

}  // namespace Nocthar
