#pragma once
// The base of every weapon and passive upgrade: an icon, a localized name and
// description, a rarity that is its weight in a level-up draw, the number of times it
// was picked and the upgradeable values that its picks raise.
//
// A kind of ability is a component registered by name (ENGINE_REGISTER_COMPONENT), so
// that a template in content can carry it; the manager makes one instance of every
// template the level offers and never needs to know the kind.
//
// The character's death destroys the owned abilities while monsters, the character
// and the pools may still know them: an ability listens only through Event::Add with
// itself (or AddOwned), so that its listeners die with it, and the manager forgets it
// and its values when its object goes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Reflect.hpp"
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
    // Where the string tables keep it.
    const std::string& Name() const;
    float DropWeight() const { return static_cast<float>(rarity); }
    Ability::Rarity GetRarity() const { return rarity; }
    int32_t MaxLevel() const { return maxLevel; }
    const std::vector<IUpgradeableValue*>& UpgradeableValues() const { return upgradeableValues; }
    // Played when the player picks the ability on a card (designer data; optional).
    engine::AudioClip* SelectSound() const { return selectSound; }

    // While not owned the designer's description; once owned the next steps' texts.
    std::string Description() const;
    // The same text written over `text`, in its room: a card's kept text grows no more
    // once it has held its longest description. Kinds with texts of their own override it.
    virtual void WriteDescription(std::string& text) const;
    virtual void Init(AbilityManager* abilityManager, EntityManager* entityManager, Character* playerCharacter);
    // One pick: the first makes the ability owned and uses it, each later one upgrades it.
    virtual void Select();
    virtual bool RequirementsMet();

    void Reflect(engine::Reflector& r) override;
    void OnDestroy() override;

protected:
    // What happens when the ability becomes owned: its values count as in use.
    virtual void Use();
    // Each later pick: the next step of every value.
    virtual void Upgrade();
    std::string GetUpgradeDescriptions() const;

    // The ability's upgradeable values in the order the picks and the card texts walk
    // them: a class appends its own first, then calls its base's, so that a subclass's
    // values come before the ones it inherits.
    virtual void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values);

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
    engine::AudioClip* selectSound = nullptr;

private:
    // The manager that keeps this ability in its pools, checked before telling it
    // that the ability is gone (at the end of a scene it may be gone first).
    engine::ObjectRef<engine::Component> keeper;

    friend class AbilityManager;
};

}  // namespace Nocthar

template <>
struct engine::EnumNames<Nocthar::Ability::Rarity> {
    static constexpr bool defined = true;
    static std::vector<engine::EnumEntry> Entries() {
        using R = Nocthar::Ability::Rarity;
        return {{static_cast<int64_t>(R::Common), "Common"},
                {static_cast<int64_t>(R::Uncommon), "Uncommon"},
                {static_cast<int64_t>(R::Rare), "Rare"},
                {static_cast<int64_t>(R::Legendary), "Legendary"},
                {static_cast<int64_t>(R::Exotic), "Exotic"}};
    }
};
