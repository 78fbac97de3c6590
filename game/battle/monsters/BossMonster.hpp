#pragma once
// The boss kind of monster, which the entity manager's screen-wide kill spares. Its
// abilities, contact attack and loot are the boss's own.
#include "game/battle/monsters/Monster.hpp"

namespace Nocthar {

class BossMonster : public Monster {};

}  // namespace Nocthar
