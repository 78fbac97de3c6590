#pragma once
// The base of the boss's abilities, one component per ability object. The boss makes
// the objects under its own transform at every spawn and destroys them when it dies,
// so an ability never outlives the boss it points at. While active, an ability pushes
// the boss toward the player at every physics step; which kinds push, and when, is
// the kinds' own gate (PushesBoss).
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"

namespace Nocthar {

class BossMonster;
class EntityManager;
class Character;

class BossAbility : public engine::Component {
public:
    virtual void Init(BossMonster* monster, EntityManager* entityManager, Character* playerCharacter);
    // The ability's run, as a routine the boss waits for.
    virtual engine::Routine Activate() = 0;
    // Inactive, and every routine running on the ability object ends.
    virtual void Deactivate();
    // The weight of this ability in the boss's next draw.
    virtual float Score() = 0;

    void OnPhysicsStep() override;

    bool Active() const { return active; }
    BossMonster* Boss() const { return monster; }

protected:
    virtual bool PushesBoss() const { return active; }
    // The two-dimensional distance from the boss to the player (0 without either).
    float DistanceToPlayer() const;
    // Toward the player from the boss, in the plane of the 3D offset; zero within 1e-5.
    engine::Vector2 DirectionToPlayer() const;

    BossMonster* monster = nullptr;
    EntityManager* entityManager = nullptr;
    Character* playerCharacter = nullptr;
    bool active = false;
};

}  // namespace Nocthar
