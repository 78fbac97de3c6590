#pragma once
// The projectile kind that pulls what it passes.
#include "game/battle/projectiles/Projectile.hpp"

namespace Nocthar {

class GravityProjectile : public Projectile {};

}  // namespace Nocthar
