#pragma once
// The pop-up in which the player picks one ability of a level-up offer. It stops game
// time while open, shows one card per offered ability, takes number keys, arrows,
// a gamepad and the cards' own buttons, offers one redraw per run, queues offers that
// arrive while it is busy, and leaves a chest when nothing can be offered.
#include <cstdint>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "game/foundations/blueprints/ChestBlueprint.hpp"
#include "game/foundations/ui/DialogBox.hpp"

namespace Nocthar {

class Ability;
class AbilityCard;
class AbilityManager;
class Character;
class EntityManager;
class PauseMenu;

class AbilitySelectionDialog : public DialogBox {
public:
    AbilitySelectionDialog() = default;

    void Init(AbilityManager* abilityManager, EntityManager* entityManager, Character* playerCharacter);

    using DialogBox::Open;
    // Shows a new level-up offer. With nothing to offer and failsafe set it leaves the
    // failsafe chest one unit above the player and closes at once.
    virtual void Open(bool failsafe);
    // Gives the shown offer back, then shows the next queued one or closes.
    void Close() override;
    // The one redraw of the run.
    void RefreshAbilities();
    void HighlightSelection(int32_t selectedIndex);
    bool HasAvailableAbilities();

    // True from Open until the last queued offer is closed.
    bool MenuOpen() const { return menuOpen; }
    bool IsPopulating() const { return isPopulating; }
    bool HasRefreshed() const { return hasRefreshed; }
    int32_t CurrentIndex() const { return currentIndex; }
    const std::vector<Ability*>& DisplayedAbilities() const { return displayedAbilities; }
    const std::vector<AbilityCard*>& AbilityCards() const { return abilityCards; }
    size_t PendingOffers() const { return pendingAbilities.size(); }
    // Whether a card may pick this ability now: it is on the shown offer and the
    // offer's cards are filled.
    bool AcceptsPick(const Ability* ability) const;

    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    engine::Transform* abilityCardsParent = nullptr;
    engine::Template* abilityCardPrefab = nullptr;
    // The run's pause menu: no input reaches the dialog while it is paused.
    PauseMenu* pauseMenu = nullptr;
    engine::GameObject* particles = nullptr;
    ChestBlueprint* failsafeChestBlueprint = nullptr;
    float cardPopupDelay = 0.1f;
    engine::Sprite* selectedSprite = nullptr;
    engine::Sprite* unSelectedSprite = nullptr;
    engine::Sprite* selectedImage = nullptr;
    engine::Sprite* unSelectedImage = nullptr;
    engine::Button* refreshButton = nullptr;
    engine::Sprite* refreshButtonSelectedSprite = nullptr;
    engine::Sprite* refreshButtonUnselectedSprite = nullptr;

protected:
    bool menuOpen = false;

private:
    engine::Routine DelayedPopulate();
    engine::Routine StaggeredAppear(int32_t cardCount);
    void Populate(const std::vector<Ability*>& offer);
    void ChangeSelection(int32_t direction);
    void SpawnFailsafeChest();
    void ShowRefreshButton(bool shown);
    void SelectCard(size_t index);
    int32_t PositionCount() const;

    AbilityManager* abilityManager = nullptr;
    EntityManager* entityManager = nullptr;
    Character* playerCharacter = nullptr;
    std::vector<AbilityCard*> abilityCards;
    std::vector<Ability*> displayedAbilities;
    int32_t currentIndex = 0;
    float cooldown = 0.3f;
    float lastInputTime = 0;
    bool hasRefreshed = false;
    // Offers queued while one is shown, oldest first, and emptied offer lists kept for
    // their room, so that a level-up in a fight allocates nothing.
    std::vector<std::vector<Ability*>> pendingAbilities;
    std::vector<std::vector<Ability*>> spareOffers;
    bool isPopulating = false;
};

}  // namespace Nocthar
