/*
 * Assembles the objects that battle scenes share and returns raw pointers to them, then, in a
 * separate call, ties the inventory slots to buttons and keys. Build works from the camera through
 * the HUD to the character and the entity manager, because later pieces are parented to earlier
 * ones or wired to them. A placed piece can be null, so Build tests each one before it reaches
 * into it, and callers have to do the same.
 */
#include "game/scenes/BattleSceneParts.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/InfiniteBackground.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/pickups/Inventory.hpp"
#include "game/battle/pickups/InventorySlot.hpp"
#include "game/run/GameTimer.hpp"
#include "game/run/PointBar.hpp"
#include "game/run/StatsManager.hpp"

namespace Nocthar {

BattleSceneParts BattleSceneParts::Build(const char* sceneName) {
    BattleSceneParts p;
    p.cameraObject = engine::GameObject::Create("Main Camera");
    // GameSceneControls writes the same z of -10 whenever it moves the camera; the two values
    // belong together.
    p.cameraObject->GetTransform()->SetPosition({0, 0, -10});
    p.camera = p.cameraObject->AddComponent<engine::Camera>();
    p.camera->SetOrthographicSize(5);
    // The ground follows the camera; its pattern moves with the world.
    p.background = Place<InfiniteBackground>("battle/templates/background.json", p.cameraObject->GetTransform(), sceneName);

    auto* hudObject = engine::GameObject::Create("HUD");
    auto* canvas = hudObject->AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1280, 720});
    canvas->SetMatchWidthOrHeight(1);
    p.hud = hudObject->GetTransform();
    p.health = Place<PointBar>("battle/templates/hud_health_bar.json", p.hud, sceneName);
    p.exp = Place<PointBar>("battle/templates/hud_exp_bar.json", p.hud, sceneName);
    p.stats = Place<StatsManager>("battle/templates/hud_stats.json", p.hud, sceneName);
    p.clock = Place<GameTimer>("battle/templates/hud_clock.json", p.hud, sceneName);
    p.inventory = Place<Inventory>("battle/templates/hud_inventory.json", p.hud, sceneName);

    // The owned abilities' slots in a row under the health bar.
    auto* slots = engine::GameObject::Create("Abilities", p.hud);
    auto* slotsRect = slots->AddComponent<engine::RectTransform>();
    // Anchors and pivot all lie on the upper left corner {0, 1}, so the offset {12, -52} means 12
    // to the right of it and 52 below it.
    slotsRect->SetAnchors({0, 1}, {0, 1});
    slotsRect->SetPivot({0, 1});
    slotsRect->SetAnchoredPosition({12, -52});
    slotsRect->SetSizeDelta({600, 56});
    slots->AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(6);
    p.abilities = engine::GameObject::Create("AbilityManager")->AddComponent<AbilityManager>();
    // The manager gets the row as the parent for its slots, so the row has to exist before this
    // line.
    p.abilities->abilitiesParent = slotsRect;
    p.abilities->abilityContainerPrefab = engine::AssetDatabase::Load<engine::Template>(ABILITY_SLOT);
    p.dialog = Place<AbilitySelectionDialog>(ABILITY_DIALOG, p.hud, sceneName);

    // With no parent the character stands in the world itself, apart from the HUD and the camera.
    p.character = Place<MainCharacter>("battle/templates/player.json", nullptr, sceneName);
    if (p.character) {
        p.character->healthBar = p.health;
        p.character->expBar = p.exp;
        p.character->abilitySelectionDialog = p.dialog;
        // The level label is a child named "Level" inside the experience bar's template. Without
        // the bar or that child the character's levelText is simply not set here.
        if (p.exp)
            if (engine::GameObject* levelObject = p.exp->GetGameObject()->Find("Level"))
                p.character->levelText = levelObject->GetComponent<engine::TextLabel>();
    }
    p.entities = Place<EntityManager>("battle/templates/entity_manager.json", nullptr, sceneName);
    // The bomb's flash covers the view: it travels with the camera, idle until a bomb.
    if (p.entities)
        if (engine::GameObject* flash = p.entities->GetGameObject()->Find("Flash")) {
            flash->GetTransform()->SetParent(p.cameraObject->GetTransform(), false);
            // Just the drawing is switched off; the object itself stays as the template made it.
            if (auto* sprite = flash->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
        }
    return p;
}

std::vector<std::unique_ptr<engine::InputAction>> BattleSceneParts::BindInventory(Inventory* inventory) {
    std::vector<std::unique_ptr<engine::InputAction>> actions;
    if (!inventory) return actions;
    const auto& slots = inventory->InventorySlots();
    // The key is a single character counted up from '1': i = 8 gives '9', while i = 9 would give
    // ':'. Slots past the ninth get neither a key nor a click from this loop.
    for (size_t i = 0; i < slots.size() && i < 9; ++i) {
        InventorySlot* slot = slots[i];
        // A missing slot is skipped but keeps its number: if the first is null, the second still
        // answers to key 2.
        if (!slot) continue;
        // Click and key call different methods of the slot, so a change to how items are used may
        // concern both.
        if (auto* button = slot->GetComponent<engine::Button>()) button->OnClick().Add(slot, &InventorySlot::UseItem);
        const std::string key(1, static_cast<char>('1' + i));
        auto action = std::make_unique<engine::InputAction>("UseItem" + key, engine::InputActionType::Button);
        action->AddBinding("<Keyboard>/" + key);
        action->started.Add(slot, &InventorySlot::UseItemByButton);
        // Enabled after its binding and listener are in place, so the action does not go live half
        // set up.
        action->Enable();
        // The vector owns the actions through pointers, so its growth moves the pointers and
        // leaves the actions where they are.
        actions.push_back(std::move(action));
    }
    return actions;
}

}  // namespace Nocthar
