/*
 * Carries an ability from its template to its last pick. Init collects the upgradeable values,
 * registers them with the manager and derives the highest level; Select then uses the ability once
 * and upgrades it on later picks. RequirementsMet closes it to further draws at the highest level.
 */
#include "game/abilities/Ability.hpp"

#include <algorithm>

#include "game/abilities/AbilityManager.hpp"

namespace Nocthar {

const std::string& Ability::Name() const { return localizedName.LocalizedText(); }

std::string Ability::Description() const {
    std::string text;
    WriteDescription(text);
    return text;
}

void Ability::WriteDescription(std::string& text) const {
    if (!owned) {
        text.assign(localizedDescription.LocalizedText());
        return;
    }
    text.clear();
    for (const IUpgradeableValue* value : upgradeableValues) value->AppendUpgradeDescription(text);
}

void Ability::Init(AbilityManager* manager, EntityManager* entities, Character* player) {
    abilityManager = manager;
    entityManager = entities;
    playerCharacter = player;
    // OnDestroy casts this back to AbilityManager, so no other kind of component may be stored
    // here.
    keeper = engine::ObjectRef<engine::Component>(manager);

    upgradeableValues.clear();
    CollectUpgradeableValues(upgradeableValues);
    if (abilityManager)
        for (IUpgradeableValue* value : upgradeableValues) abilityManager->RegisterUpgradeableValue(value, false);

    // The first pick counts as one level and the longest value sets the rest: values with 4 and 2
    // upgrades give a highest level of 5. Without values maxLevel keeps what it held.
    if (!upgradeableValues.empty()) {
        int32_t most = 0;
        for (const IUpgradeableValue* value : upgradeableValues) most = std::max(most, value->UpgradeCount());
        maxLevel = 1 + most;
    }
}

void Ability::Select() {
    if (owned) {
        Upgrade();
    } else {
        owned = true;
        Use();
    }
    // Raised last, so Use and Upgrade still see the level before this pick: 0 on the first one.
    ++level;
}

bool Ability::RequirementsMet() { return level < maxLevel; }

void Ability::Use() {
    for (IUpgradeableValue* value : upgradeableValues) value->RegisterInUse();
}

void Ability::Upgrade() {
    for (IUpgradeableValue* value : upgradeableValues) value->Upgrade();
}

std::string Ability::GetUpgradeDescriptions() const {
    std::string text;
    for (const IUpgradeableValue* value : upgradeableValues) value->AppendUpgradeDescription(text);
    return text;
}

void Ability::CollectUpgradeableValues(std::vector<IUpgradeableValue*>&) {}

void Ability::Reflect(engine::Reflector& r) {
    r("image", image);
    r("localizedName", localizedName);
    r("localizedDescription", localizedDescription);
    r("rarity", rarity);
    r("selectSound", selectSound);
}

void Ability::OnDestroy() {
    // Nothing may draw, offer or upgrade an ability whose object is gone.
    if (auto* manager = static_cast<AbilityManager*>(keeper.Get())) manager->Forget(this);
}

}  // namespace Nocthar
