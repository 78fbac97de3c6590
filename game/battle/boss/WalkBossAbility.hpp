#pragma once
// The boss walks toward the player for walkTime seconds of game time.
#include "game/battle/boss/BossAbility.hpp"

namespace Nocthar {

class WalkBossAbility : public BossAbility {
public:
    engine::Routine Activate() override;
    float Score() override { return 1; }

    void Reflect(engine::Reflector& r) override;

    float walkTime = 0;
};

}  // namespace Nocthar
