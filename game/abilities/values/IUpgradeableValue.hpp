#pragma once
// What abilities and the ability manager see of an upgradeable number, whatever its
// number type: its step count, its manager, its in-use count, its next step and the
// text of that step.
#include <cstdint>
#include <string>

namespace Nocthar {

class AbilityManager;

class IUpgradeableValue {
public:
    virtual ~IUpgradeableValue() = default;

    virtual int32_t UpgradeCount() const = 0;
    virtual void Register(AbilityManager* abilityManager) = 0;
    // Counts the value as in use on its manager's counter of its kind.
    virtual void RegisterInUse() = 0;
    // The next step of the designer's list, if one is left.
    virtual void Upgrade() = 0;
    // The card line of the next step; empty past the last step or for a zero step.
    virtual std::string GetUpgradeDescription() const = 0;
    // The same line written onto the end of `text`: a card's kept text grows no more
    // once it has held its longest description.
    virtual void AppendUpgradeDescription(std::string& text) const = 0;
};

}  // namespace Nocthar
