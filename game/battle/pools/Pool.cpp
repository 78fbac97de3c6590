/*
 * Keeps the references and store settings of a pool; TypedPool calls this first, then builds its
 * store from them.
 */
#include "game/battle/pools/Pool.hpp"

namespace Nocthar {

void Pool::Init(EntityManager* manager, Character* player, engine::Template* templateObject, bool check,
                int32_t capacity, int32_t max) {
    entityManager = manager;
    playerCharacter = player;
    prefab = templateObject;
    collectionCheck = check;
    defaultCapacity = capacity;
    maxSize = max;
}

}  // namespace Nocthar
