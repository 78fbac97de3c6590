#pragma once
// The upgradeable kind "Projectile Count": the stored count and its steps are worth
// projectilesPer projectiles each, so a weapon that fires in pairs grows by pairs.
#include <cstdint>
#include <string>

#include "game/abilities/values/UpgradeableInt.hpp"

namespace Nocthar {

class UpgradeableProjectileCount : public UpgradeableInt {
public:
    int32_t Value() const override;
    void RegisterInUse() override;
    std::string GetUpgradeDescription() const override;
    void AppendUpgradeDescription(std::string& text) const override;
    void Reflect(engine::Reflector& r) override;

    int32_t projectilesPer = 1;

protected:
    const std::string& UpgradeName() const override;
};

}  // namespace Nocthar
