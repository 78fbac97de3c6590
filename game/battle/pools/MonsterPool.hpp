#pragma once
// The monsters of one group of the level (or the bosses).
#include "game/battle/monsters/Monster.hpp"
#include "game/battle/pools/TypedPool.hpp"

namespace Nocthar {

class MonsterPool : public TypedPool<Monster> {
protected:
    void Bind(Monster* element) override;
};

}  // namespace Nocthar
