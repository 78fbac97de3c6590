#pragma once
// The floating number of a hit on a monster: a pooled world-space text that shows the
// damage as a whole number in the current culture, rises half a unit per second,
// swells a little, shrinks to nothing in half a second of game time and returns to the
// entity manager's damage-number pool. Setup on a number still animating restarts it.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/WorldText.hpp"

namespace Nocthar {

class EntityManager;

class DamageText : public engine::Component {
public:
    // Once, by the pool that made the number.
    void Init(EntityManager* entityManager);
    // At every take: places and fills the number and starts its animation.
    void Setup(engine::Vector2 position, float damage);

    engine::WorldText* Text() const { return text; }

    void OnCreate() override;

private:
    engine::Routine Animation();

    EntityManager* entityManager = nullptr;
    engine::WorldText* text = nullptr;
};

}  // namespace Nocthar
