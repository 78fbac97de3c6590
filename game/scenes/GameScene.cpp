#include "game/scenes/GameScene.hpp"

#include <string>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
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
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/GameTimer.hpp"
#include "game/run/LevelManager.hpp"
#include "game/run/MiscTesting.hpp"
#include "game/run/PauseMenu.hpp"
#include "game/run/PointBar.hpp"
#include "game/run/StatsManager.hpp"
#include "game/scenes/GameSceneControls.hpp"
#include "game/scenes/PlaygroundScene.hpp"
#include "game/scenes/RunScreens.hpp"

namespace Nocthar {
namespace {
const bool registered =
    (engine::SceneManager::Register(GameScene::BUILD_INDEX, GameScene::NAME, &GameScene::Build), true);

// The first component of type T in a template placed under parent; null (logged)
// when the template does not load.
template <class T>
T* Place(const std::string& path, engine::Transform* parent) {
    auto* tmpl = engine::AssetDatabase::Load<engine::Template>(path);
    engine::GameObject* go = tmpl ? engine::Instantiate(*tmpl, parent) : nullptr;
    T* found = go ? go->GetComponentInChildren<T>(true) : nullptr;
    if (!found) engine::Log::Error("Game scene: \"" + path + "\" gives no " + typeid(T).name());
    return found;
}
}  // namespace

void GameScene::Build(engine::Scene&) {
    (void)registered;
    if (!CrossSceneData::CharacterBlueprint()) {
        if (auto* blueprint = engine::AssetDatabase::Load<CharacterBlueprint>(CHARACTERS[0]))
            CrossSceneData::SetCharacterBlueprint(blueprint->Copy());
    }
    if (CrossSceneData::PlayMode().empty()) CrossSceneData::SetPlayMode(MODES[0]);

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5);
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
    abilities->abilityContainerPrefab = engine::AssetDatabase::Load<engine::Template>(PlaygroundScene::ABILITY_SLOT);
    auto* dialog = Place<AbilitySelectionDialog>(PlaygroundScene::ABILITY_DIALOG, hud);

    // The boss bar: a health bar across the top, under the clock, with the number.
    auto* bossBar = Place<PointBar>("battle/templates/hud_health_bar.json", hud);
    engine::TextLabel* bossNumber = nullptr;
    if (bossBar) {
        bossBar->GetGameObject()->SetName("BossBar");
        auto* rect = bossBar->GetComponent<engine::RectTransform>();
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, -70});
        rect->SetSizeDelta({520, 22});
        auto* number = engine::GameObject::Create("BossHP", bossBar->GetTransform());
        auto* numberRect = number->AddComponent<engine::RectTransform>();
        numberRect->SetAnchors({0, 0}, {1, 1});
        numberRect->SetSizeDelta({0, 0});
        bossNumber = number->AddComponent<engine::TextLabel>();
        bossNumber->SetFontSize(16);
        bossNumber->SetAlignment(engine::TextAlignment::MiddleCenter);
        bossBar->GetGameObject()->SetActive(false);
    }

    auto* character = Place<MainCharacter>("battle/templates/player.json", nullptr);
    if (character) {
        character->healthBar = health;
        character->expBar = exp;
        character->abilitySelectionDialog = dialog;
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

    GameOverDialog* result = RunScreens::BuildGameOverDialog(hud);
    result->playerCharacter = character;
    PauseMenu* pause = RunScreens::BuildPauseMenu(hud);
    pause->playerCharacter = character;
    pause->gameOverDialog = result;
    pause->abilitySelectionDialog = dialog;
    const RunScreens::Notice notice = RunScreens::BuildNotice(hud);

    auto* controls = engine::GameObject::Create("Controls")->AddComponent<GameSceneControls>();
    controls->character = character;
    controls->camera = camera;
    auto* testKeys = engine::GameObject::Create("MiscTesting")->AddComponent<MiscTesting>();
    testKeys->healthBar = health;
    testKeys->expBar = exp;
    testKeys->entityManager = entities;
    testKeys->character = character;

    auto* director = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    for (const char* path : LEVELS) director->levelBlueprints.push_back(engine::AssetDatabase::Load<LevelBlueprint>(path));
    director->playerCharacter = character;
    director->entityManager = entities;
    director->infiniteBackground = background;
    director->abilityManager = abilities;
    director->abilitySelectionDialog = dialog;
    director->inventory = inventory;
    director->statsManager = stats;
    director->gameOverDialog = result;
    director->gameTimer = clock;
    director->hpBossBar = bossBar;
    director->hpBossNumber = bossNumber;
    director->notificationDialog = notice.dialog;
    director->notificationText = notice.text;
    director->Init();
}

}  // namespace Nocthar
