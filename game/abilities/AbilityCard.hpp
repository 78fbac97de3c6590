#pragma once
// One card of a level-up offer: the ability's icon, name, level to come and
// description, its selected look, and a pop-in on real time. Its own button (touch,
// pointer) picks it.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Routine.hpp"
#include "engine/localization/Locale.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/abilities/Ability.hpp"

namespace Nocthar {

class AbilitySelectionDialog;

class AbilityCard : public engine::Component {
public:
    void Init(AbilitySelectionDialog* levelUpMenu, Ability* ability, float waitToAppear);
    void StartAppearAnimation(float waitToAppear);
    // Picks the card's ability and closes the offer.
    void Selected();

    Ability* GetAbility() const { return ability.Get(); }
    engine::TextLabel* NameText() const { return nameText; }
    engine::TextLabel* LevelText() const { return levelText; }
    engine::TextLabel* DescriptionText() const { return descriptionText; }
    engine::Image* AbilityImage() const { return abilityImage; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;

    engine::Image* Background = nullptr;
    engine::Image* AbilityImageBackground = nullptr;
    engine::GameObject* SelectButton = nullptr;

private:
    void SetText();
    void LocaleChanged(const engine::Locale& locale);
    engine::Routine Appear(float waitToAppear);

    engine::Image* abilityImage = nullptr;
    engine::RectTransform* abilityImageRect = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* levelText = nullptr;
    engine::TextLabel* descriptionText = nullptr;
    // The card's own control for a tap or a click.
    engine::Button* cardButton = nullptr;
    float appearSpeed = 3;
    AbilitySelectionDialog* levelUpMenu = nullptr;
    engine::ObjectRef<Ability> ability;
    bool initialized = false;
    // The description is written here, then copied into its label's own room: both
    // keep their room from one offer to the next.
    std::string description;
};

}  // namespace Nocthar
