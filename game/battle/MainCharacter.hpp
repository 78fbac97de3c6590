#pragma once
// The playable character of the game scene.
#include "game/battle/Character.hpp"

namespace Nocthar {

class MainCharacter : public Character {};

}  // namespace Nocthar
