/*
 * Takes an offer from the ability manager, puts it on cards one frame later, and hands it back
 * when the player is done, while game time stands still. A drawn offer is out of the manager's
 * pools, so it leaves this class through ReturnAbilities: in Close, in a redraw or in OnDisable.
 * The flags menuOpen and isPopulating steer the flow: while either is set a further Open only
 * queues its offer, and while cards are being filled picks and redraws are refused. Init has to
 * supply the manager first, since Open does nothing without it.
 */
#include "game/abilities/AbilitySelectionDialog.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityCard.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/run/PauseMenu.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(AbilitySelectionDialog);

namespace {
constexpr float AXIS_THRESHOLD = 0.8f;
// The position in this table is the card's index, so Alpha3 picks card 2. The key loop in OnUpdate
// runs over these four entries.
const engine::KeyCode NUMBER_KEYS[] = {engine::KeyCode::Alpha1, engine::KeyCode::Alpha2, engine::KeyCode::Alpha3,
                                       engine::KeyCode::Alpha4};
}  // namespace

void AbilitySelectionDialog::Init(AbilityManager* abilities, EntityManager* entities, Character* player) {
    abilityManager = abilities;
    entityManager = entities;
    playerCharacter = player;
}

void AbilitySelectionDialog::OnCreate() {
    if (refreshButton) refreshButton->OnClick().Add(this, &AbilitySelectionDialog::RefreshAbilities);
}

void AbilitySelectionDialog::Open(bool failsafe) {
    if (!abilityManager) return;
    // The queued offer is drawn at once, not when its turn comes, so its abilities are already out
    // of the pools and cannot turn up in another offer meanwhile. An empty draw is not queued, and
    // failsafe has no effect on this path.
    if (menuOpen || isPopulating) {
        // Drawn into the room of an offer shown before.
        std::vector<Ability*> offer;
        if (!spareOffers.empty()) {
            offer = std::move(spareOffers.back());
            spareOffers.pop_back();
        }
        abilityManager->SelectAbilities(offer);
        if (!offer.empty())
            pendingAbilities.push_back(std::move(offer));
        else
            spareOffers.push_back(std::move(offer));
        return;
    }
    // Starts the stick's cooldown, so that a stick still held from moving does not shift the
    // selection as the dialog appears. Unscaled time is needed because the time scale goes to 0
    // below.
    lastInputTime = engine::Time::UnscaledTime();
    // The frame before the cards are filled must not pick a card of an earlier offer.
    engine::Input::ResetInputAxes();
    DialogBox::Open();
    menuOpen = true;
    engine::Time::SetTimeScale(0);
    if (particles) particles->SetActive(true);
    ShowRefreshButton(!hasRefreshed);

    abilityManager->SelectAbilities(displayedAbilities);
    if (!displayedAbilities.empty()) {
        currentIndex = 0;
        StartRoutine(DelayedPopulate());
    } else {
        // The list is empty here, so Close gives nothing back and only undoes the opening steps
        // above.
        if (failsafe) SpawnFailsafeChest();
        Close();
    }
}

engine::Routine AbilitySelectionDialog::DelayedPopulate() {
    // The shown offer cannot change while this waits: the redraw and the cards refuse
    // while it is populating, and closing without a queued offer ends it.
    isPopulating = true;
    co_await engine::NextFrame();
    Populate(displayedAbilities);
    // Cleared only after the cards are filled, because AcceptsPick lets picks through from here
    // on.
    isPopulating = false;
}

void AbilitySelectionDialog::Close() {
    // The whole offer goes back, a picked ability included. This has to come before the clear,
    // which forgets which abilities were out.
    if (abilityManager) abilityManager->ReturnAbilities(displayedAbilities);
    displayedAbilities.clear();
    menuOpen = false;
    if (pendingAbilities.empty()) {
        // A populate still waiting for its frame belongs to the offer just given back.
        StopAllRoutines();
        isPopulating = false;
        engine::Time::SetTimeScale(1);
        if (particles) particles->SetActive(false);
        DialogBox::Close();
        return;
    }
    // The next offer takes the stage; the emptied list keeps its room for a later one.
    std::swap(displayedAbilities, pendingAbilities.front());
    // With offers B and C queued, the swap shows B and leaves the emptied list at the front; that
    // list moves to the spares and the erase leaves C first.
    spareOffers.push_back(std::move(pendingAbilities.front()));
    pendingAbilities.erase(pendingAbilities.begin());
    menuOpen = true;
    engine::Time::SetTimeScale(0);
    if (particles) particles->SetActive(true);
    ShowRefreshButton(!hasRefreshed);
    currentIndex = 0;
    StartRoutine(DelayedPopulate());
}

void AbilitySelectionDialog::OnDisable() {
    // Deactivation ends the populate routine before it could clear the flag itself.
    isPopulating = false;
    // Close clears menuOpen before it calls DialogBox::Close, so a deactivation arising there
    // stops here and gives no offer back twice.
    if (!menuOpen) return;
    // Hidden from outside while an offer was up: give every offer back, or its
    // abilities would stay out of the pools and no dialog would open again.
    if (abilityManager) {
        abilityManager->ReturnAbilities(displayedAbilities);
        for (const std::vector<Ability*>& offer : pendingAbilities) abilityManager->ReturnAbilities(offer);
    }
    displayedAbilities.clear();
    for (std::vector<Ability*>& offer : pendingAbilities) {
        offer.clear();
        spareOffers.push_back(std::move(offer));
    }
    pendingAbilities.clear();
    menuOpen = false;
    engine::Time::SetTimeScale(1);
    if (particles) particles->SetActive(false);
}

void AbilitySelectionDialog::RefreshAbilities() {
    if (hasRefreshed || isPopulating || !abilityManager) return;
    // Set before the draw, so the redraw counts as used even if it finds nothing. Nothing in this
    // class sets it back.
    hasRefreshed = true;
    ShowRefreshButton(false);
    // Returned before the new draw, so the same abilities can be drawn again and the draw has the
    // full pools to choose from.
    if (!displayedAbilities.empty()) abilityManager->ReturnAbilities(displayedAbilities);
    abilityManager->SelectAbilities(displayedAbilities);
    if (displayedAbilities.empty()) {
        SpawnFailsafeChest();
        Close();
        return;
    }
    currentIndex = 0;
    Populate(displayedAbilities);
    if (refreshButton) refreshButton->SetInteractable(false);
}

void AbilitySelectionDialog::SpawnFailsafeChest() {
    if (!entityManager || !playerCharacter) return;
    entityManager->SpawnChest(failsafeChestBlueprint, playerCharacter->Position() + engine::Vector2{0, 1});
}

void AbilitySelectionDialog::ShowRefreshButton(bool shown) {
    if (refreshButton) refreshButton->GetGameObject()->SetActive(shown);
}

bool AbilitySelectionDialog::HasAvailableAbilities() {
    return abilityManager && abilityManager->HasAvailableAbilities();
}

// A card hidden by a shorter offer can still hold an ability from an earlier one; comparing
// against the shown list refuses it.
bool AbilitySelectionDialog::AcceptsPick(const Ability* ability) const {
    if (isPopulating || !menuOpen) return false;
    for (const Ability* shown : displayedAbilities)
        if (shown == ability) return true;
    return false;
}

// Clears the mark on every card first, so at most one stays marked. An index equal to the number
// of shown abilities means the redraw button: with three abilities, 0 to 2 are cards and 3 is the
// button.
void AbilitySelectionDialog::HighlightSelection(int32_t selectedIndex) {
    for (AbilityCard* card : abilityCards) {
        if (card->SelectButton) card->SelectButton->SetActive(false);
        if (card->Background) card->Background->SetSprite(unSelectedSprite);
        if (card->AbilityImageBackground) card->AbilityImageBackground->SetSprite(unSelectedImage);
    }
    if (selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < abilityCards.size()) {
        AbilityCard* card = abilityCards[static_cast<size_t>(selectedIndex)];
        if (card->SelectButton) card->SelectButton->SetActive(true);
        if (card->Background) card->Background->SetSprite(selectedSprite);
        if (card->AbilityImageBackground) card->AbilityImageBackground->SetSprite(selectedImage);
    }
    if (refreshButton && refreshButton->GetGameObject()->ActiveSelf())
        if (auto* image = refreshButton->GetComponent<engine::Image>())
            image->SetSprite(selectedIndex == static_cast<int32_t>(displayedAbilities.size())
                                 ? refreshButtonSelectedSprite
                                 : refreshButtonUnselectedSprite);
}

// Cards are made on demand and kept: after an offer of four, an offer of three reuses the first
// three and hides the fourth.
void AbilitySelectionDialog::Populate(const std::vector<Ability*>& offer) {
    while (abilityCards.size() < offer.size() && abilityCardPrefab) {
        engine::GameObject* go = engine::Instantiate(*abilityCardPrefab, abilityCardsParent);
        AbilityCard* card = go ? go->GetComponent<AbilityCard>() : nullptr;
        // Without this exit a template that yields no card would keep the loop running forever, as
        // the count would never grow.
        if (!card) break;
        abilityCards.push_back(card);
    }
    for (size_t i = 0; i < abilityCards.size(); ++i) {
        if (i < offer.size()) {
            abilityCards[i]->GetGameObject()->SetActive(true);
            abilityCards[i]->Init(this, offer[i], 0);
        } else {
            abilityCards[i]->GetGameObject()->SetActive(false);
        }
    }
    StartRoutine(StaggeredAppear(static_cast<int32_t>(offer.size())));
    HighlightSelection(0);
}

// Card i gets a delay of i times cardPopupDelay, so 0, 0.1, 0.2 and 0.3 by default, and each start
// also comes a frame after the one before.
engine::Routine AbilitySelectionDialog::StaggeredAppear(int32_t cardCount) {
    for (int32_t i = 0; i < cardCount && static_cast<size_t>(i) < abilityCards.size(); ++i) {
        AbilityCard* card = abilityCards[static_cast<size_t>(i)];
        if (card->GetGameObject()->ActiveSelf()) card->StartAppearAnimation(cardPopupDelay * static_cast<float>(i));
        co_await engine::NextFrame();
    }
}

// Three abilities give four positions while the redraw is unused and three afterwards.
int32_t AbilitySelectionDialog::PositionCount() const {
    return static_cast<int32_t>(displayedAbilities.size()) + (hasRefreshed ? 0 : 1);
}

// Wraps at both ends: with four positions, a step right from 3 lands on 0 and a step left from 0
// lands on 3. OnUpdate calls this only while abilities are shown, so there is at least one
// position.
void AbilitySelectionDialog::ChangeSelection(int32_t direction) {
    currentIndex += direction;
    const int32_t positions = PositionCount();
    if (currentIndex >= positions) currentIndex = 0;
    if (currentIndex < 0) currentIndex = positions - 1;
    HighlightSelection(currentIndex);
}

void AbilitySelectionDialog::SelectCard(size_t index) {
    if (index < abilityCards.size()) abilityCards[index]->Selected();
}

void AbilitySelectionDialog::OnUpdate() {
    using engine::Input;
    using engine::KeyCode;
    // A level-up offer that came up under the pause menu waits for the resume: the keys
    // and the stick belong to the pause menu's list meanwhile.
    if (pauseMenu && pauseMenu->IsPause()) return;
    // An offer on screen keeps game time stopped, also after a resume that set it going.
    if (menuOpen && !displayedAbilities.empty() && engine::Time::TimeScale() != 0) engine::Time::SetTimeScale(0);
    // The cards of the offer being filled still show the one given back.
    if (isPopulating) return;

    for (size_t i = 0; i < 4; ++i) {
        if (!Input::GetKeyDown(NUMBER_KEYS[i])) continue;
        if (i < abilityCards.size() && abilityCards[i]->GetGameObject()->ActiveSelf()) {
            SelectCard(i);
            // A pick can close this offer and bring up the next, so no other key of the same frame
            // may act after it.
            return;
        }
        // A number without a visible card ends the number scan only; the other keys are still read
        // this frame.
        break;
    }
    if (displayedAbilities.empty()) return;

    const float axis = Input::GetAxis("Horizontal");
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::JoystickButton0)) {
        if (currentIndex >= 0 && currentIndex < static_cast<int32_t>(displayedAbilities.size()))
            SelectCard(static_cast<size_t>(currentIndex));
        else if (currentIndex == static_cast<int32_t>(displayedAbilities.size()) && !hasRefreshed)
            RefreshAbilities();
        return;
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) {
        ChangeSelection(-1);
        return;
    }
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) {
        ChangeSelection(1);
        return;
    }
    if (Input::GetKeyDown(KeyCode::R)) {
        RefreshAbilities();
        return;
    }
    const float now = engine::Time::UnscaledTime();
    // A held stick moves one step per cooldown, 0.3 seconds by default, in unscaled time. The
    // arrow and letter keys act on the press itself and neither wait for the cooldown nor restart
    // it.
    if (now - lastInputTime > cooldown && Input::IsJoystickConnected() &&
        (axis < -AXIS_THRESHOLD || axis > AXIS_THRESHOLD)) {
        ChangeSelection(axis < -AXIS_THRESHOLD ? -1 : 1);
        lastInputTime = now;
    }
}

// Covers the set-up fields only. The pointers given through Init and the running state, such as
// hasRefreshed and the offer lists, are left out.
void AbilitySelectionDialog::Reflect(engine::Reflector& r) {
    DialogBox::Reflect(r);
    r("abilityCardsParent", abilityCardsParent);
    r("abilityCardPrefab", abilityCardPrefab);
    r("pauseMenu", pauseMenu);
    r("particles", particles);
    r("failsafeChestBlueprint", failsafeChestBlueprint);
    r("cardPopupDelay", cardPopupDelay);
    r("selectedSprite", selectedSprite);
    r("unSelectedSprite", unSelectedSprite);
    r("selectedImage", selectedImage);
    r("unSelectedImage", unSelectedImage);
    r("refreshButton", refreshButton);
    r("refreshButtonSelectedSprite", refreshButtonSelectedSprite);
    r("refreshButtonUnselectedSprite", refreshButtonUnselectedSprite);
    r("cooldown", cooldown);
}

}  // namespace Nocthar
