#pragma once
// A float value that grows by multiplication: a step of 0.1 is 10 % more, -0.1 a
// tenth less, and steps compound.
#include <string>

#include "game/abilities/values/UpgradeableValue.hpp"

namespace Nocthar {

class UpgradeableFloat : public UpgradeableValue<float> {
public:
    using UpgradeableValue<float>::Upgrade;
    void Upgrade(float upgrade) override;
    std::string GetUpgradeDescription() const override;
    void AppendUpgradeDescription(std::string& text) const override;
};

}  // namespace Nocthar
