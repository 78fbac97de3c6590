#pragma once
// The shots of one projectile template.
#include "game/battle/projectiles/Projectile.hpp"
#include "game/battle/pools/TypedPool.hpp"

namespace Nocthar {

class ProjectilePool : public TypedPool<Projectile> {
protected:
    void Bind(Projectile* element) override;
};

}  // namespace Nocthar
