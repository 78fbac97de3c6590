#pragma once
// The upgradeable kind "Damage Rate".
// Its uses count on the fire-rate counter: there is no counter of its own.
#include <string>

#include "game/abilities/values/UpgradeableFloat.hpp"

namespace Nocthar {

class UpgradeableDamageRate : public UpgradeableFloat {
public:
    void RegisterInUse() override;

protected:
    const std::string& UpgradeName() const override;
};

}  // namespace Nocthar
