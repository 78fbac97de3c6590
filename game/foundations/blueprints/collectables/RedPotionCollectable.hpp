/*
 * A distinct asset class that inherits its stack size and reflection unchanged.
 */
#pragma once
#include "game/foundations/blueprints/collectables/CollectableType.hpp"

namespace Nocthar {

class RedPotionCollectable : public CollectableType {};

}  // namespace Nocthar
