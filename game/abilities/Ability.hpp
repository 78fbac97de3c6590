#pragma once
// The base of every weapon and passive upgrade: an icon, a localized name and
// description, a rarity that is its weight in a level-up draw, the number of times it
// was picked and the upgradeable values that its picks raise.
//
// Only the shape is here so far: the ability manager keeps abilities in its pools and
// destroys the owned ones when the character dies. The operations get their bodies
// with the abilities themselves; until then they are left to the classes that
// implement them, and nothing makes an Ability.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/localization/LocalizedString.hpp"
#include "engine/render/Sprite.hpp"
#include "game/abilities/values/IUpgradeableValue.hpp"

namespace Nocthar {

class AbilityManager;
class Character;
class EntityManager;

class Ability : public engine::Component {
public:
    // Each rarity's number is its draw weight.
    enum class Rarity : int32_t { Common = 50, Uncommon = 25, Rare = 15, Legendary = 9, Exotic = 1 };

    int32_t Level() const { return level; }
    bool Owned() const { return owned; }
    engine::Sprite* Image() const { return image; }
    std::string Name() const;
    float DropWeight() const { return static_cast<float>(rarity); }

    virtual std::string Description() const = 0;
    virtual void Init(AbilityManager* abilityManager, EntityManager* entityManager, Character* playerCharacter) = 0;
    virtual void Select() = 0;
    virtual bool RequirementsMet() = 0;

protected:
    virtual void Use() = 0;
    virtual void Upgrade() = 0;
    std::string GetUpgradeDescriptions() const;

    engine::Sprite* image = nullptr;
    engine::LocalizedString localizedName;
    engine::LocalizedString localizedDescription;
    Rarity rarity = Rarity::Common;
    AbilityManager* abilityManager = nullptr;
    EntityManager* entityManager = nullptr;
    Character* playerCharacter = nullptr;
    std::vector<IUpgradeableValue*> upgradeableValues;
    int32_t level = 0;
    int32_t maxLevel = 0;
    bool owned = false;

    friend class AbilityManager;
};

}  // namespace Nocthar
