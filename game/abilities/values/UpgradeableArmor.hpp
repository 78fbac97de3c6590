#pragma once
// The upgradeable kind "Armor".
#include <string>

#include "game/abilities/values/UpgradeableInt.hpp"

namespace Nocthar {

class UpgradeableArmor : public UpgradeableInt {
public:
    void RegisterInUse() override;

protected:
    const std::string& UpgradeName() const override;
};

}  // namespace Nocthar
