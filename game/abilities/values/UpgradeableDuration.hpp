#pragma once
// The upgradeable kind "Duration".
#include <string>

#include "game/abilities/values/UpgradeableFloat.hpp"

namespace Nocthar {

class UpgradeableDuration : public UpgradeableFloat {
public:
    void RegisterInUse() override;

protected:
    const std::string& UpgradeName() const override;
};

}  // namespace Nocthar
