/*
 * Fills one character's card in the menu and handles its button, which buys the character or
 * starts the game with it. Init takes over the blueprint, keeps an unboosted copy beside it, fills
 * the texts and adds a row for each starting ability it can build. ApplyBoosts writes base plus
 * boost into the working blueprint, which Selected later hands to the selector. RefreshData
 * repeats that step from the stored record, and does nothing until Init has finished. While the
 * card is enabled, a change of the buy text also refreshes the button.
 */
#include "game/menu/CharacterCard.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonRecord.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Rounding.hpp"
#include "engine/localization/CultureInfo.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/abilities/Ability.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/menu/CharacterOwnership.hpp"
#include "game/menu/CharacterSelector.hpp"
#include "game/menu/CoinDisplay.hpp"
#include "game/menu/StartingAbilityContainer.hpp"
#include "game/online/API.hpp"
#include "game/online/PlayerBoostingData.hpp"
#include "game/online/SecureDataManager.hpp"

namespace Nocthar {
namespace {
// Two decimals, halves to the even neighbour.
float RoundTwo(float value) {
    // For example, 0.125 becomes 12.5, rounds to 12 and gives 0.12. The product is taken in double
    // so that it adds no rounding error of its own before the halves are judged.
    return static_cast<float>(engine::RoundHalfToEven(static_cast<double>(value) * 100.0) / 100.0);
}

void Show(engine::TextLabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

std::string Plain(float value) { return engine::CultureInfo::Current().FormatGeneral(value); }

// "{0}" and "{1}" of a format replaced by the arguments.
std::string Format(std::string format, const std::string& a, const std::string& b = "") {
    // Replaces the first occurrence of each token; a format without the token stays as it is.
    for (const auto& [token, value] : {std::pair<const char*, const std::string&>{"{0}", a}, {"{1}", b}}) {
        const size_t at = format.find(token);
        if (at != std::string::npos) format.replace(at, 3, value);
    }
    return format;
}
}  // namespace

ENGINE_REGISTER_COMPONENT(CharacterCard);

CharacterCard::CharacterCard()
    : buyLocalization("Menu", "Buy"), selectLocalization("Menu", "Select"), energyCostLocalization("Menu", "Energy Cost") {}

// Defaulted here, where CharacterBlueprint is a complete type, because destroying the owned
// blueprints needs its definition.
CharacterCard::~CharacterCard() = default;

CharacterCard::Boosts CharacterCard::ComputeBoosts(const CharacterBlueprint& blueprint,
                                                   const PlayerBoostingData& record) {
    // The record holds percentages of the blueprint's own values, each capped from above. With a
    // base hp of 120, a record of 15 adds 18, and a record of 250 counts as 200 and adds 240.
    Boosts boosts;
    boosts.hp = RoundTwo(std::min(record.HP, 200.0f) * blueprint.hp / 100.0f);
    // Armour is a whole number and rounds up, so a small boost still counts: 10 percent of 3 is
    // 0.3 and gives 1.
    boosts.armor = static_cast<int32_t>(
        std::ceil(static_cast<float>(std::min(record.Armor, 200)) * static_cast<float>(blueprint.armor) / 100.0f));
    boosts.movespeed = RoundTwo(std::min(record.Speed, 50.0f) * blueprint.movespeed / 100.0f);
    boosts.luck = RoundTwo(std::min(record.Luck, 100.0f) * blueprint.luck / 100.0f);
    return boosts;
}

std::string CharacterCard::FormatBoostValue(float value) {
    std::string text = engine::CultureInfo::Current().FormatFixed(value, 2);
    // Cuts rather than rounds, to fit the narrow form: "18.00" becomes "18.0" and "12.39" becomes
    // "12.3".
    if (text.size() > 4) text.resize(4);
    return text;
}

std::optional<PlayerBoostingData> CharacterCard::StoredRecord() {
    const std::string json = SecureDataManager::Instance()->LoadSecureData(API::BOOSTING_KEY);
    // Without a stored record ApplyBoosts leaves both the texts and the blueprint as they are.
    if (json.empty()) return std::nullopt;
    return engine::JsonRecord::FromJson<PlayerBoostingData>(json);
}

void CharacterCard::Init(CharacterSelector* selector, std::unique_ptr<CharacterBlueprint> blueprint,
                         CoinDisplay* coins) {
    characterSelector = selector;
    characterBlueprint = std::move(blueprint);
    coinDisplay = coins;
    // A card without a blueprint stays uninitialized, with no click handler, and later refreshes
    // pass it by.
    if (!characterBlueprint) return;
    if (cardButton) cardButton->OnClick().Add(this, &CharacterCard::Selected);
    // Ownership is applied before the copy is taken, so both blueprints start with the same state.
    CharacterOwnership::Apply(*characterBlueprint);
    baseBlueprint = characterBlueprint->Copy();
    const CharacterBlueprint& b = *characterBlueprint;

    if (characterImage && !b.walkSpriteSequence.empty()) characterImage->SetSprite(b.walkSpriteSequence[0]);
    // These texts show the unboosted values, so they must be filled before ApplyBoosts changes the
    // blueprint that b refers to.
    Show(nameText, b.name);
    Show(energyConsumptionText, Format(energyCostLocalization.GetLocalizedString(), std::to_string(b.energyConsumption)));
    Show(hpText, Plain(b.hp));
    Show(armorText, std::to_string(b.armor));
    Show(mvspdText, Plain(b.movespeed));
    Show(luckText, Plain(b.luck));
    if (!b.owned && buttonImage) buttonImage->SetColor(buyColor);

    ApplyBoosts(StoredRecord());

    for (engine::Template* prefab : b.startingAbilities) {
        if (!prefab || !startingAbilityContainerPrefab) continue;
        // The template's own ability, built without placing it: no hooks run, so the
        // text is the designer's, never an owned ability's upgrade text.
        engine::AssetLoadContext ctx("starting ability");
        // The built object lives only for this pass of the loop, and ability points into it, so
        // the row must take its texts and image before the pass ends.
        const std::unique_ptr<engine::GameObject> built = prefab->Build(ctx);
        const Ability* ability = built ? built->GetComponent<Ability>() : nullptr;
        if (!ability) continue;
        engine::Transform* parent = startingAbilitiesParent ? startingAbilitiesParent->GetTransform() : nullptr;
        engine::GameObject* row = engine::Instantiate(*startingAbilityContainerPrefab, parent);
        auto* container = row ? row->GetComponent<StartingAbilityContainer>() : nullptr;
        if (!container) continue;
        // Made under a panel that is still closed, the row has not placed itself yet:
        // the rows' layout must read its own size, not the default one.
        if (auto* rect = row->GetComponent<engine::RectTransform>()) rect->Apply();
        if (container->AbilityImage) {
            container->AbilityImage->SetSprite(ability->Image());
            container->AbilityImage->SetNativeSize();
        }
        Show(container->Name, ability->Name());
        Show(container->Desc, ability->Description());
        startingAbilityContainers.push_back(container);
    }
    // Must be set before the next call, which returns early on an uninitialized card.
    initialized = true;
    UpdateButtonText();
}

void CharacterCard::ApplyBoosts(const std::optional<PlayerBoostingData>& record) {
    if (!record || !characterBlueprint || !baseBlueprint) return;
    CharacterBlueprint& copy = *characterBlueprint;
    const CharacterBlueprint& base = *baseBlueprint;
    // Remaining energy below zero is shown as 0, so -2 of 10 reads "0/10".
    Show(energyText, std::to_string(std::max(record->GetRemainEnergy(), 0)) + "/" + std::to_string(record->TotalEnergy));
    const Boosts boosts = ComputeBoosts(base, *record);
    // Assigned from the base rather than added to the current value, so repeated refreshes don't
    // pile up: 100 hp with 10 percent gives 110 each time, not 121.
    copy.hp = base.hp + boosts.hp;
    copy.armor = base.armor + boosts.armor;
    copy.movespeed = base.movespeed + boosts.movespeed;
    copy.luck = base.luck + boosts.luck;
    Show(boostHPText, FormatBoostValue(boosts.hp));
    Show(boostArmorText, FormatBoostValue(static_cast<float>(boosts.armor)));
    Show(boostMvspdText, FormatBoostValue(boosts.movespeed));
    Show(boostLuckText, FormatBoostValue(boosts.luck));
}

void CharacterCard::RefreshData() {
    if (!initialized) return;
    ApplyBoosts(StoredRecord());
    UpdateButtonText();
}

void CharacterCard::UpdateButtonText() {
    if (!initialized || !characterBlueprint) return;
    if (characterBlueprint->owned) {
        Show(buttonText, selectLocalization.GetLocalizedString());
    } else {
        // With the text "Buy" and a cost of 500 this reads "Buy ($500)".
        Show(buttonText,
             Format("{0} (${1})", buyLocalization.GetLocalizedString(), std::to_string(characterBlueprint->cost)));
    }
}

// The new string is ignored because the label may need the select text instead, or the price
// added.
void CharacterCard::UpdateButtonTextFor(const std::string&) { UpdateButtonText(); }

void CharacterCard::Selected() {
    if (!characterBlueprint) return;
    if (characterBlueprint->owned) {
        // The selector gets the working blueprint, with the boosts already in it.
        if (characterSelector) characterSelector->StartGame(*characterBlueprint);
        return;
    }
    const int coins = engine::PlayerPrefs::GetInt(CoinDisplay::COINS_KEY);
    // Coins equal to the cost are enough and leave 0; with fewer, nothing changes.
    if (coins < characterBlueprint->cost) return;
    engine::PlayerPrefs::SetInt(CoinDisplay::COINS_KEY, coins - characterBlueprint->cost);
    characterBlueprint->owned = true;
    // The base is a separate object, so its flag must be set as well to keep the two in step.
    if (baseBlueprint) baseBlueprint->owned = true;
    CharacterOwnership::MarkBought(characterBlueprint->name);
    // Buying doesn't start the game: the button now offers selection, and a second press starts
    // it.
    UpdateButtonText();
    if (coinDisplay) coinDisplay->UpdateDisplay();
}

void CharacterCard::OnEnable() {
    // The flag keeps the subscription single and lets OnDisable remove only what was added.
    if (listening) return;
    buyLocalization.AddStringChanged(this, &CharacterCard::UpdateButtonTextFor);
    listening = true;
}

void CharacterCard::OnDisable() {
    if (!listening) return;
    buyLocalization.RemoveStringChanged(this, &CharacterCard::UpdateButtonTextFor);
    listening = false;
}

void CharacterCard::Reflect(engine::Reflector& r) {
    r("nameText", nameText);
    r("energyConsumptionText", energyConsumptionText);
    r("characterImage", characterImage);
    r("hpText", hpText);
    r("armorText", armorText);
    r("mvspdText", mvspdText);
    r("luckText", luckText);
    r("boostHPText", boostHPText);
    r("boostArmorText", boostArmorText);
    r("boostMvspdText", boostMvspdText);
    r("boostLuckText", boostLuckText);
    r("buttonText", buttonText);
    r("energyText", energyText);
    r("buyLocalization", buyLocalization);
    r("selectLocalization", selectLocalization);
    r("energyCostLocalization", energyCostLocalization);
    r("buttonImage", buttonImage);
    r("cardButton", cardButton);
    r("selectColor", selectColor);
    r("buyColor", buyColor);
    r("startingAbilitiesParent", startingAbilitiesParent);
    r("startingAbilityContainerPrefab", startingAbilityContainerPrefab);
    r("startingAbilitiesRectSize", startingAbilitiesRectSize);
}

}  // namespace Nocthar
