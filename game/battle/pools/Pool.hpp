#pragma once
// The base of the battle world's pools: what every pool passes on to the objects it
// makes (the entity manager and the player) and the settings of its store.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"

namespace Nocthar {

class EntityManager;
class Character;

class Pool : public engine::Component {
public:
    virtual void Init(EntityManager* entityManager, Character* playerCharacter, engine::Template* prefab,
                      bool collectionCheck, int32_t defaultCapacity, int32_t maxSize);

    // Makes elements until the pool holds `count` (taken and kept), so that a run that
    // knows its crowd makes them at set-up rather than when it first needs them.
    virtual void Prewarm(int32_t /*count*/) {}
    // The elements made and not destroyed, in the pool or out of it.
    virtual int CountAll() const { return 0; }

    engine::Template* Prefab() const { return prefab; }
    bool CollectionCheck() const { return collectionCheck; }
    int32_t DefaultCapacity() const { return defaultCapacity; }
    int32_t MaxSize() const { return maxSize; }

protected:
    EntityManager* entityManager = nullptr;
    Character* playerCharacter = nullptr;
    engine::Template* prefab = nullptr;
    bool collectionCheck = true;
    int32_t defaultCapacity = 10;
    int32_t maxSize = 10000;
};

}  // namespace Nocthar
