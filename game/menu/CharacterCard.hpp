#pragma once
// One character's detail card: name, energy cost, picture, base numbers and the boosts
// that the stored boosting record adds (HP up to 200 %, armor up to 200 % rounded up,
// move speed up to 50 %, luck up to 100 %), the energy balance, the starting abilities
// and one button that starts a run when the character is owned and buys it with coins
// otherwise.
//
// The card keeps the designer's numbers apart from its boosted copy, so that a sign-in
// or a logout (a new record) raises the numbers afresh instead of on top of the last
// boosts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Template.hpp"
#include "engine/localization/LocalizedString.hpp"

namespace engine {
class Button;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace Nocthar {

class CharacterBlueprint;
class CharacterSelector;
class CoinDisplay;
class StartingAbilityContainer;
struct PlayerBoostingData;

class CharacterCard : public engine::Component {
public:
    CharacterCard();
    ~CharacterCard() override;

    // The boosts a record gives a character's numbers; each from the number before its
    // own raise.
    struct Boosts {
        float hp = 0;
        int32_t armor = 0;
        float movespeed = 0;
        float luck = 0;
    };
    static Boosts ComputeBoosts(const CharacterBlueprint& blueprint, const PlayerBoostingData& record);
    // "0.00" in the current culture, cut to its first 4 characters.
    static std::string FormatBoostValue(float value);

    void Init(CharacterSelector* characterSelector, std::unique_ptr<CharacterBlueprint> characterBlueprint,
              CoinDisplay* coinDisplay);
    void RefreshData();
    void Selected();
    CharacterBlueprint* Blueprint() const { return characterBlueprint.get(); }
    const std::vector<StartingAbilityContainer*>& StartingAbilityContainers() const {
        return startingAbilityContainers;
    }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;

    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* energyConsumptionText = nullptr;
    engine::Image* characterImage = nullptr;
    engine::TextLabel* hpText = nullptr;
    engine::TextLabel* armorText = nullptr;
    engine::TextLabel* mvspdText = nullptr;
    engine::TextLabel* luckText = nullptr;
    engine::TextLabel* boostHPText = nullptr;
    engine::TextLabel* boostArmorText = nullptr;
    engine::TextLabel* boostMvspdText = nullptr;
    engine::TextLabel* boostLuckText = nullptr;
    engine::TextLabel* buttonText = nullptr;
    engine::TextLabel* energyText = nullptr;
    engine::LocalizedString buyLocalization;
    engine::LocalizedString selectLocalization;
    engine::LocalizedString energyCostLocalization;
    engine::Image* buttonImage = nullptr;
    // The button that the card's action is bound to (a click or a tap).
    engine::Button* cardButton = nullptr;
    engine::Color selectColor = engine::Color::White();
    engine::Color buyColor = engine::Color::White();
    engine::RectTransform* startingAbilitiesParent = nullptr;
    engine::Template* startingAbilityContainerPrefab = nullptr;
    engine::Vector2 startingAbilitiesRectSize{365, 85};

private:
    void UpdateButtonText();
    void UpdateButtonTextFor(const std::string& text);
    // Raises the copy from the designer's numbers by the record (none: unboosted) and
    // writes the boost texts; without a record they keep what they show.
    void ApplyBoosts(const std::optional<PlayerBoostingData>& record);
    static std::optional<PlayerBoostingData> StoredRecord();

    CharacterSelector* characterSelector = nullptr;
    std::unique_ptr<CharacterBlueprint> characterBlueprint;
    // The designer's numbers of this character, never boosted.
    std::unique_ptr<CharacterBlueprint> baseBlueprint;
    CoinDisplay* coinDisplay = nullptr;
    std::vector<StartingAbilityContainer*> startingAbilityContainers;
    bool initialized = false;
    bool listening = false;
};

}  // namespace Nocthar
