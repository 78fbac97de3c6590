#pragma once
// The base of every pick-up, as the entity manager uses it: bound once by its pool,
// and collected from the ground (touch, magnet) or from a chest.
#include <cstdint>

#include "engine/core/Component.hpp"

namespace Nocthar {

class EntityManager;
class Character;

class Collectable : public engine::Component {
public:
    enum class CollectionMode : int32_t { FromGround = 0, FromChest = 1 };

    virtual void Init(EntityManager* entityManager, Character* playerCharacter) = 0;
    virtual void Collect(CollectionMode mode) = 0;
};

}  // namespace Nocthar
