#pragma once
// A named number that upgrades raise: the current value, the designer's steps, how
// many of them were applied, and the manager that counts it. Applying a step moves
// `level` on before the increment runs, so listeners of OnChanged see the new level.
// The setter of Value raises nothing; every applied increment raises OnChanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Reflect.hpp"
#include "game/abilities/values/IUpgradeableValue.hpp"

namespace Nocthar {

template <class T>
class UpgradeableValue : public IUpgradeableValue {
protected:
    // The display name; every kind answers with its localized text, where the string
    // tables keep it.
    virtual const std::string& UpgradeName() const { return upgradeName; }
    virtual void SetUpgradeName(std::string name) { upgradeName = std::move(name); }

public:
    UpgradeableValue() = default;
    UpgradeableValue(const UpgradeableValue&) = delete;
    UpgradeableValue& operator=(const UpgradeableValue&) = delete;

    int32_t UpgradeCount() const final { return static_cast<int32_t>(upgrades.size()); }
    void Register(AbilityManager* manager) final { abilityManager = manager; }

    virtual T Value() const { return value; }
    virtual void SetValue(T v) { value = v; }

    void RegisterInUse() override = 0;
    void Upgrade() override {
        if (static_cast<size_t>(level) >= upgrades.size()) return;
        const T step = upgrades[static_cast<size_t>(level)];
        ++level;
        Upgrade(step);
    }
    // One increment, from a step or from a stat upgrade; leaves `level` alone.
    virtual void Upgrade(T upgrade) = 0;
    std::string GetUpgradeDescription() const override = 0;
    void AppendUpgradeDescription(std::string& text) const override = 0;

    engine::Event<>& OnChanged() { return onChanged; }

    int32_t Level() const { return level; }
    const std::vector<T>& Upgrades() const { return upgrades; }

    // The designer's start value and steps.
    virtual void Reflect(engine::Reflector& r) {
        r("value", value);
        r("upgrades", upgrades);
    }

protected:
    // The step that comes next, or null when the list is used up.
    const T* NextStep() const {
        return static_cast<size_t>(level) < upgrades.size() ? &upgrades[static_cast<size_t>(level)] : nullptr;
    }

    T value{};
    std::vector<T> upgrades;
    AbilityManager* abilityManager = nullptr;
    int32_t level = 0;

private:
    std::string upgradeName;
    engine::Event<> onChanged;
};

}  // namespace Nocthar
