#pragma once
// The upgradeable kind "Recovery".
#include <string>

#include "game/abilities/values/UpgradeableInt.hpp"

namespace Nocthar {

class UpgradeableRecovery : public UpgradeableInt {
public:
    void RegisterInUse() override;

protected:
    const std::string& UpgradeName() const override;
};

}  // namespace Nocthar
