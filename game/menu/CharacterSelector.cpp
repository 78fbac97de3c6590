/*
 * Builds a card and a portrait for each character, moves one selection over them and starts the
 * run. Init fills two lists that run parallel to characterBlueprints, so one index means the same
 * character in all three. Keys, sticks and portrait clicks change currentIndex, and each change
 * goes on to HighlightSelection, which shows one card and swaps the portrait frames. StartGame
 * checks the energy, leaves the chosen blueprint in CrossSceneData and loads the game scene. Until
 * Init has run, OnUpdate does nothing.
 */
#include "game/menu/CharacterSelector.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/JsonRecord.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "engine/ui/Image.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/menu/CharacterCard.hpp"
#include "game/menu/CharacterImage.hpp"
#include "game/menu/CoinDisplay.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/online/API.hpp"
#include "game/online/PlayerBoostingData.hpp"
#include "game/online/SecureDataManager.hpp"

namespace Nocthar {

using engine::Input;
using engine::KeyCode;

ENGINE_REGISTER_COMPONENT(CharacterSelector);

void CharacterSelector::Init() {
    // The menu calls this each time it redraws the wallet, so a repeated call must not build a
    // second set of cards.
    if (isInitialized) return;
    // Null marks a slot whose blueprint, template or component is missing. The slot stays so that
    // later indices do not shift, and the methods here check for null.
    characterCards.assign(characterBlueprints.size(), nullptr);
    characterImages.assign(characterBlueprints.size(), nullptr);
    for (size_t i = 0; i < characterBlueprints.size(); ++i) {
        const CharacterBlueprint* blueprint = characterBlueprints[i];
        if (!blueprint) continue;
        if (characterCardPrefab) {
            if (engine::GameObject* go = engine::Instantiate(*characterCardPrefab, GetTransform())) {
                if (auto* card = go->GetComponent<CharacterCard>()) {
                    // Card and portrait each own a separate copy, so raising a card's numbers does
                    // not touch characterBlueprints.
                    card->Init(this, blueprint->Copy(), coinDisplay);
                    characterCards[i] = card;
                }
            }
        }
        if (characterImagePrefab) {
            engine::Transform* parent = characterImagesContainer ? characterImagesContainer->GetTransform() : nullptr;
            if (engine::GameObject* go = engine::Instantiate(*characterImagePrefab, parent)) {
                if (auto* image = go->GetComponent<CharacterImage>()) {
                    image->Init(this, blueprint->Copy(), static_cast<int32_t>(i));
                    characterImages[i] = image;
                }
            }
        }
    }
    HighlightSelection(0);
    isInitialized = true;
}

void CharacterSelector::RefreshData() {
    for (CharacterCard* card : characterCards)
        if (card) card->RefreshData();
}

void CharacterSelector::StartGame(const CharacterBlueprint& characterBlueprint) {
    const int32_t cost = characterBlueprint.energyConsumption;
    const std::string json = SecureDataManager::Instance()->LoadSecureData(API::BOOSTING_KEY);
    auto record = json.empty() ? std::nullopt : engine::JsonRecord::FromJson<PlayerBoostingData>(json);
    // An install without the backend's payload key can hold no record at all, not even
    // the guest's: the guest then plays on the energy balance alone, with no boosts.
    if (!record && engine::Config::GetString(SecureDataManager::PAYLOAD_KEY_SETTING).empty() &&
        engine::PlayerPrefs::GetString(API::WALLET_KEY, API::GUEST) == API::GUEST)
        record = PlayerBoostingData{};
    // A balance of 0 is refused even at cost 0, and a balance of 5 against a cost of 6 fails the
    // last test.
    if (!record || record->GetRemainEnergy() <= 0 || record->GetRemainEnergy() < cost) {
        if (outOfEnergyDialog) outOfEnergyDialog->Open();
        return;
    }
    if (outOfEnergyDialog) outOfEnergyDialog->Close();
    record->PlayGame(cost);
    // CrossSceneData owns what it is given, so it gets a copy and the caller keeps its blueprint.
    // It must be filled before the game scene loads.
    CrossSceneData::SetCharacterBlueprint(characterBlueprint.Copy());
    engine::SceneManager::LoadScene(GAME_SCENE);
}

void CharacterSelector::HighlightSelection(int32_t selectedIndex) {
    for (size_t i = 0; i < characterCards.size(); ++i) {
        if (characterCards[i]) characterCards[i]->GetGameObject()->SetActive(false);
        if (characterImages[i])
            if (auto* frame = characterImages[i]->GetGameObject()->GetComponent<engine::Image>())
                frame->SetSprite(unselectedImage);
    }
    // All cards are already hidden here, so an index out of range leaves none shown. SelectIndex
    // turns such an index away before it gets this far.
    if (selectedIndex < 0 || selectedIndex >= static_cast<int32_t>(characterCards.size())) return;
    const size_t i = static_cast<size_t>(selectedIndex);
    if (characterCards[i]) characterCards[i]->GetGameObject()->SetActive(true);
    if (characterImages[i])
        if (auto* frame = characterImages[i]->GetGameObject()->GetComponent<engine::Image>())
            frame->SetSprite(selectedImage);
}

void CharacterSelector::SelectIndex(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(characterCards.size())) return;
    currentIndex = index;
    HighlightSelection(index);
}

// A row step past the end drops by count + 1, and one before the start rises by as much: of 10
// cards, down from 7 gives 11 - 11 = 0, and up from 0 gives -4 + 11 = 7. A result still outside
// goes to the last card.
int32_t CharacterSelector::StepIndex(int32_t index, int32_t direction, int32_t count) {
    if (count <= 0) return 0;
    int32_t j = index + direction;
    if (j >= count) {
        j = j - count - 1;
        if (j < 0) j = count - 1;
    } else if (j < 0) {
        j = j + count + 1;
        if (j >= count) j = count - 1;
    }
    // With one or two characters a row step can still land outside the grid.
    if (j < 0) j = 0;
    // With one card, a step of 4 gives 4 - 1 - 1 = 2, which is cut to 0.
    if (j >= count) j = count - 1;
    return j;
}

void CharacterSelector::ChangeSelection(int32_t direction) {
    if (characterCards.empty()) return;
    currentIndex = StepIndex(currentIndex, direction, static_cast<int32_t>(characterCards.size()));
    HighlightSelection(currentIndex);
}

void CharacterSelector::OnUpdate() {
    if (!isInitialized || characterCards.empty()) return;
    // While the notice is open, Return must not act on the card behind it.
    if (outOfEnergyDialog && outOfEnergyDialog->GetGameObject()->ActiveInHierarchy()) return;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::JoystickButton0)) {
        if (currentIndex >= 0 && currentIndex < static_cast<int32_t>(characterCards.size()))
            if (CharacterCard* card = characterCards[static_cast<size_t>(currentIndex)]) card->Selected();
        return;
    }
    int32_t step = 0;
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) step = -1;
    else if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) step = 1;
    else if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::W)) step = -ROW;
    else if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::S)) step = ROW;
    if (step != 0) {
        ChangeSelection(step);
        return;
    }
    const float now = engine::Time::UnscaledTime();
    // Keys return above without touching lastInputTime, so only stick steps wait. After a stick
    // step at 10.0 with a cooldown of 0.3, the next needs a time past 10.3.
    if (!(now - lastInputTime > cooldown)) return;
    const float horizontal = Input::GetAxis("Horizontal");
    const float vertical = Input::GetAxis("Vertical");
    // Slight tilts up to 0.8 are ignored, and horizontal wins over vertical. A positive vertical
    // value steps back a row, like the up key.
    if (horizontal < -0.8f) step = -1;
    else if (horizontal > 0.8f) step = 1;
    else if (vertical < -0.8f) step = ROW;
    else if (vertical > 0.8f) step = -ROW;
    if (step == 0) return;
    ChangeSelection(step);
    lastInputTime = now;
}

void CharacterSelector::Reflect(engine::Reflector& r) {
    r("characterBlueprints", characterBlueprints);
    r("characterCardPrefab", characterCardPrefab);
    r("characterImagePrefab", characterImagePrefab);
    r("coinDisplay", coinDisplay);
    r("characterImagesContainer", characterImagesContainer);
    r("selectedImage", selectedImage);
    r("unselectedImage", unselectedImage);
    r("outOfEnergyDialog", outOfEnergyDialog);
    r("cooldown", cooldown);
}

}  // namespace Nocthar
