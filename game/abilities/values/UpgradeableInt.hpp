#pragma once
// An int value that grows by addition.
#include <cstdint>
#include <string>

#include "game/abilities/values/UpgradeableValue.hpp"

namespace Nocthar {

class UpgradeableInt : public UpgradeableValue<int32_t> {
public:
    using UpgradeableValue<int32_t>::Upgrade;
    void Upgrade(int32_t upgrade) override;
    std::string GetUpgradeDescription() const override;
    void AppendUpgradeDescription(std::string& text) const override;
};

}  // namespace Nocthar
