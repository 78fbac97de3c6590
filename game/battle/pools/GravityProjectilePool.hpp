#pragma once
// Gravity shots of one template.
#include "game/battle/projectiles/GravityProjectile.hpp"
#include "game/battle/pools/TypedPool.hpp"

namespace Nocthar {

class GravityProjectilePool : public TypedPool<GravityProjectile> {
protected:
    void Bind(GravityProjectile* element) override;
};

}  // namespace Nocthar
