#include "game/abilities/AbilityManager.hpp"

#include "engine/core/GameObject.hpp"
#include "game/abilities/Ability.hpp"

namespace Nocthar {

void AbilityManager::WeightedAbilities::Add(Ability* ability) {
    abilities.Add(ability);
    weight += ability->DropWeight();
}

void AbilityManager::WeightedAbilities::Remove(Ability* ability) {
    weight -= ability->DropWeight();
    abilities.Remove(ability);
}

void AbilityManager::RegisterUpgradeableValue(IUpgradeableValue* upgradeableValue, bool inUse) {
    upgradeableValue->Register(this);
    registeredUpgradeableValues.Add(upgradeableValue);
    if (inUse) upgradeableValue->RegisterInUse();
}

void AbilityManager::DestroyActiveAbilities() {
    for (Ability* ability : ownedAbilities) engine::Destroy(ability->GetGameObject());
}

}  // namespace Nocthar
