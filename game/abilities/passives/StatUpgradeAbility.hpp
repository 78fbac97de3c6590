#pragma once
// What the float and the int stat upgrades share: a list of increments, one per pick,
// each applied to every registered value of kind T at once. They hold no value of
// their own, so they decide their requirements from the list and the in-use counters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/foundations/helpers/DescriptionUtils.hpp"

namespace Nocthar {

template <class T, class TValue>
class StatUpgradeAbility : public Ability {
public:
    // The same whether owned or not: the upgrade's name with the step it applies next.
    void WriteDescription(std::string& text) const override {
        const std::string& name = localizedDescription.LocalizedText();
        const TValue* step = NextStep();
        if (!step) {
            text.assign(name);
            return;
        }
        text.clear();
        DescriptionUtils::AppendUpgradeDescription(text, name, *step);
    }
    bool RequirementsMet() override { return static_cast<size_t>(level) < upgrades.size(); }

    const std::vector<TValue>& Upgrades() const { return upgrades; }

    void Reflect(engine::Reflector& r) override {
        Ability::Reflect(r);
        r("upgrades", upgrades);
        // Each pick reads the step at its own index: with none there is nothing to pick.
        if (r.Reading() && upgrades.empty()) r.Fail("upgrades", "needs at least one step");
    }

protected:
    void Use() override {
        Ability::Use();
        GetGameObject()->SetActive(true);
        ApplyNextStep();
    }
    void Upgrade() override { ApplyNextStep(); }

    std::string GetUpgradeDescription() const {
        std::string text;
        WriteDescription(text);
        return text;
    }

    std::vector<TValue> upgrades;

private:
    // A starting ability is picked without asking its requirements, so the index
    // may be past the list.
    const TValue* NextStep() const {
        return level >= 0 && static_cast<size_t>(level) < upgrades.size() ? &upgrades[static_cast<size_t>(level)]
                                                                           : nullptr;
    }
    void ApplyNextStep() {
        const TValue* step = NextStep();
        if (step && abilityManager) abilityManager->template UpgradeValue<T, TValue>(*step);
    }
};

// A stat upgrade of a float kind: each step multiplies by 1 + step.
template <class T>
class FloatUpgradeAbility : public StatUpgradeAbility<T, float> {};

// A stat upgrade of an int kind: each step adds to the stored number.
template <class T>
class IntUpgradeAbility : public StatUpgradeAbility<T, int32_t> {};

}  // namespace Nocthar
