#pragma once
// The upgradeable kind "Knockback".
#include <string>

#include "game/abilities/values/UpgradeableFloat.hpp"

namespace Nocthar {

class UpgradeableKnockback : public UpgradeableFloat {
public:
    void RegisterInUse() override;

protected:
    const std::string& UpgradeName() const override;
};

}  // namespace Nocthar
