#pragma once
// Explosive shots of one template.
#include "game/battle/projectiles/ExplosiveProjectile.hpp"
#include "game/battle/pools/TypedPool.hpp"

namespace Nocthar {

class ExplosiveProjectilePool : public TypedPool<ExplosiveProjectile> {
protected:
    void Bind(ExplosiveProjectile* element) override;
};

}  // namespace Nocthar
