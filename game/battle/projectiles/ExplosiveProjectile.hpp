#pragma once
// The projectile kind that goes off where it ends.
#include "game/battle/projectiles/Projectile.hpp"

namespace Nocthar {

class ExplosiveProjectile : public Projectile {};

}  // namespace Nocthar
