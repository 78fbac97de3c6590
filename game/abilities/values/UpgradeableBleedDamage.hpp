#pragma once
// The upgradeable kind "Bleed Damage".
#include <string>

#include "game/abilities/values/UpgradeableFloat.hpp"

namespace Nocthar {

class UpgradeableBleedDamage : public UpgradeableFloat {
public:
    void RegisterInUse() override;

protected:
    const std::string& UpgradeName() const override;
};

}  // namespace Nocthar
