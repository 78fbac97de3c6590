#pragma once
// The pooled treasure chest, as the entity manager spawns it: bound once by its pool
// (with the transform under which its loot is placed), armed with a blueprint at
// every take.
#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"
#include "game/foundations/blueprints/ChestBlueprint.hpp"

namespace Nocthar {

class EntityManager;
class Character;

class Chest : public engine::Component {
public:
    virtual void Init(EntityManager* entityManager, Character* playerCharacter, engine::Transform* chestItemsParent) = 0;
    virtual void Setup(ChestBlueprint* chestBlueprint) = 0;
    virtual void OpenChest(bool openedByPlayer) = 0;
};

}  // namespace Nocthar
