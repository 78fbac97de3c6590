#include "game/scenes/PlaygroundScene.hpp"

#include <string>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TextLabel.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/InfiniteBackground.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/pickups/Inventory.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/GameTimer.hpp"
#include "game/run/PointBar.hpp"
#include "game/run/StatsManager.hpp"
#include "game/scenes/PlaygroundDirector.hpp"

namespace Nocthar {
namespace {
const bool registered = (engine::SceneManager::Register(PlaygroundScene::BUILD_INDEX, PlaygroundScene::NAME,
                                                        &PlaygroundScene::Build),
                         true);

// The first component of type T in a template placed under parent; null (logged)
// when the template does not load.
template <class T>
T* Place(const std::string& path, engine::Transform* parent) {
    auto* tmpl = engine::AssetDatabase::Load<engine::Template>(path);
    engine::GameObject* go = tmpl ? engine::Instantiate(*tmpl, parent) : nullptr;
    T* found = go ? go->GetComponentInChildren<T>(true) : nullptr;
    if (!found) engine::Log::Error("Playground: \"" + path + "\" gives no " + typeid(T).name());
    return found;
}
}  // namespace

void PlaygroundScene::Build(engine::Scene&) {
    (void)registered;
    auto* level = engine::AssetDatabase::Load<LevelBlueprint>(LEVEL);
    if (!CrossSceneData::CharacterBlueprint()) {
        if (auto* blueprint = engine::AssetDatabase::Load<CharacterBlueprint>(CHARACTER))
            CrossSceneData::SetCharacterBlueprint(blueprint->Copy());
    }

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5);
    // The ground follows the camera; its pattern moves with the world.
    auto* background = Place<InfiniteBackground>("battle/templates/background.json", cameraObject->GetTransform());

    auto* hudObject = engine::GameObject::Create("HUD");
    auto* canvas = hudObject->AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1280, 720});
    canvas->SetMatchWidthOrHeight(1);
    engine::Transform* hud = hudObject->GetTransform();
    auto* health = Place<PointBar>("battle/templates/hud_health_bar.json", hud);
    auto* exp = Place<PointBar>("battle/templates/hud_exp_bar.json", hud);
    auto* stats = Place<StatsManager>("battle/templates/hud_stats.json", hud);
    auto* clock = Place<GameTimer>("battle/templates/hud_clock.json", hud);
    auto* inventory = Place<Inventory>("battle/templates/hud_inventory.json", hud);

    // The owned abilities' slots in a row under the health bar.
    auto* slots = engine::GameObject::Create("Abilities", hud);
    auto* slotsRect = slots->AddComponent<engine::RectTransform>();
    slotsRect->SetAnchors({0, 1}, {0, 1});
    slotsRect->SetPivot({0, 1});
    slotsRect->SetAnchoredPosition({12, -52});
    slotsRect->SetSizeDelta({600, 56});
    slots->AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(6);
    auto* abilities = engine::GameObject::Create("AbilityManager")->AddComponent<AbilityManager>();
    abilities->abilitiesParent = slotsRect;
    abilities->abilityContainerPrefab = engine::AssetDatabase::Load<engine::Template>(ABILITY_SLOT);
    auto* dialog = Place<AbilitySelectionDialog>(ABILITY_DIALOG, hud);

    auto* character = Place<MainCharacter>("battle/templates/player.json", nullptr);
    if (character) {
        character->healthBar = health;
        character->expBar = exp;
        if (exp)
            if (engine::GameObject* levelObject = exp->GetGameObject()->Find("Level"))
                character->levelText = levelObject->GetComponent<engine::TextLabel>();
    }
    auto* entities = Place<EntityManager>("battle/templates/entity_manager.json", nullptr);
    // The bomb's flash covers the view: it travels with the camera, idle until a bomb.
    if (entities)
        if (engine::GameObject* flash = entities->GetGameObject()->Find("Flash")) {
            flash->GetTransform()->SetParent(cameraObject->GetTransform(), false);
            if (auto* sprite = flash->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
        }

    auto* director = engine::GameObject::Create("Playground")->AddComponent<PlaygroundDirector>();
    director->SetScriptedMovement(engine::Application::IsHeadless());
    director->SetAbilities(abilities, dialog);
    director->SetHitSound(engine::AssetDatabase::Load<engine::AudioClip>("battle/audio/monster_hit.json"));
    director->SetInventory(inventory);
    director->SetLootTemplates({engine::AssetDatabase::Load<engine::Template>("battle/templates/health.json"),
                                engine::AssetDatabase::Load<engine::Template>("battle/templates/red_potion.json"),
                                engine::AssetDatabase::Load<engine::Template>("battle/templates/magnet.json"),
                                engine::AssetDatabase::Load<engine::Template>("battle/templates/bomb.json")});
    if (!level || !character || !entities) {
        engine::Log::Error("Playground: the level, the character or the entity manager is missing");
        return;
    }
    director->Begin(level, entities, character, stats, background, camera, clock);
}

}  // namespace Nocthar
