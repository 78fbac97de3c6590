#pragma once
// The upgradeable kind "AOE".
#include <string>

#include "game/abilities/values/UpgradeableFloat.hpp"

namespace Nocthar {

class UpgradeableAOE : public UpgradeableFloat {
public:
    void RegisterInUse() override;

protected:
    const std::string& UpgradeName() const override;
};

}  // namespace Nocthar
