/*
 * Registers the builder of the run's scene, which creates the objects in code and connects them by
 * pointers. Build first fills in a character and a play mode where none is set, then takes the
 * shared battle pieces, adds the boss bar, the screens and the controls, and hands them to the
 * LevelManager. Its Init comes after its fields are assigned, so anything the director is to use
 * has to be created and set before that call. Shared pieces whose template failed are passed on as
 * null.
 */
#include "game/scenes/GameScene.hpp"

#include <string>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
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
#include "game/scenes/BattleSceneParts.hpp"
#include "game/scenes/GameSceneControls.hpp"
#include "game/scenes/RunAutoplay.hpp"
#include "game/scenes/RunScreens.hpp"

namespace Nocthar {
namespace {
// The initialiser is there for its side effect: the comma expression calls Register and then
// yields true. The cast to void in Build gives the otherwise unread constant a use.
const bool registered =
    (engine::SceneManager::Register(GameScene::BUILD_INDEX, GameScene::NAME, &GameScene::Build), true);

}  // namespace

void GameScene::Build(engine::Scene&) {
    (void)registered;
    // This covers a run that starts without the menu having chosen. What is stored is a copy of
    // the loaded blueprint, not the object that the asset database handed out. If the first
    // character does not load, nothing is stored and the build goes on.
    if (!CrossSceneData::CharacterBlueprint()) {
        if (auto* blueprint = engine::AssetDatabase::Load<CharacterBlueprint>(CHARACTERS[0]))
            CrossSceneData::SetCharacterBlueprint(blueprint->Copy());
    }
    // An empty mode becomes "Normal", so the pieces built below find a mode set.
    if (CrossSceneData::PlayMode().empty()) CrossSceneData::SetPlayMode(MODES[0]);

    const BattleSceneParts parts = BattleSceneParts::Build("Game scene");
    engine::Transform* hud = parts.hud;
    auto* health = parts.health;
    auto* exp = parts.exp;
    auto* character = parts.character;
    auto* entities = parts.entities;
    auto* dialog = parts.dialog;

    // The boss bar: a health bar across the top, under the clock, with the number over
    // it. The bar's own row lays out its children, so both sit in a frame of their own,
    // which carries the bar's values and is what the run director shows and hides.
    PointBar* bossBar = nullptr;
    // Bar and number are created in the same branch, so both are set or both stay null.
    engine::TextLabel* bossNumber = nullptr;
    auto* frame = engine::GameObject::Create("BossBar", hud);
    auto* frameRect = frame->AddComponent<engine::RectTransform>();
    frameRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    frameRect->SetPivot({0.5f, 1});
    frameRect->SetAnchoredPosition({0, -70});
    frameRect->SetSizeDelta({520, 22});
    // The player's health bar template serves for the boss as well; only its place, its size and
    // the component that drives it are changed here.
    if (auto* bar = BattleSceneParts::Place<PointBar>("battle/templates/hud_health_bar.json", frame->GetTransform(),
                                                      "Game scene")) {
        auto* rect = bar->GetComponent<engine::RectTransform>();
        // Anchors on opposite corners with a size delta of zero stretch the bar over its whole
        // frame, 520 by 22.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
        bossBar = frame->AddComponent<PointBar>();
        // The new PointBar on the frame takes over the two rectangles, which must be copied before
        // the template's own component is destroyed. Destroying that component leaves its object
        // in place, so the background and the fill remain to be drawn.
        bossBar->barBackground = bar->barBackground;
        bossBar->barFill = bar->barFill;
        engine::Destroy(bar);
        // Created after the bar and therefore a later child of the frame, which puts the number on
        // top.
        auto* number = engine::GameObject::Create("BossHP", frame->GetTransform());
        auto* numberRect = number->AddComponent<engine::RectTransform>();
        numberRect->SetAnchors({0, 0}, {1, 1});
        numberRect->SetSizeDelta({0, 0});
        bossNumber = number->AddComponent<engine::TextLabel>();
        bossNumber->SetFontSize(16);
        bossNumber->SetAlignment(engine::TextAlignment::MiddleCenter);
    }
    // The frame is hidden whether or not the bar's template loaded, so a run begins without a boss
    // bar.
    frame->SetActive(false);

    // Built before the pause menu, which keeps a pointer to it.
    GameOverDialog* result = RunScreens::BuildGameOverDialog(hud);
    result->playerCharacter = character;
    PauseMenu* pause = RunScreens::BuildPauseMenu(hud);
    pause->playerCharacter = character;
    pause->gameOverDialog = result;
    pause->abilitySelectionDialog = dialog;
    // The link runs both ways: the pause menu knows the ability dialog and the dialog knows the
    // pause menu. The dialog can be null, hence the test.
    if (dialog) dialog->pauseMenu = pause;
    const RunScreens::Notice notice = RunScreens::BuildNotice(hud);

    auto* controls = engine::GameObject::Create("Controls")->AddComponent<GameSceneControls>();
    controls->character = character;
    controls->camera = parts.camera;
    // GameSceneControls binds this row in its OnStart, so the field has to be set before the
    // component starts.
    controls->inventory = parts.inventory;
    auto* testKeys = engine::GameObject::Create("MiscTesting")->AddComponent<MiscTesting>();
    testKeys->healthBar = health;
    testKeys->expBar = exp;
    testKeys->entityManager = entities;
    testKeys->character = character;

    auto* director = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // Each result is pushed, whatever the load gave, so the list keeps the indexes of LEVELS: 0
    // for normal.json and 1 for hard.json. Skipping a failed one would move the hard level to
    // index 0.
    for (const char* path : LEVELS) director->levelBlueprints.push_back(engine::AssetDatabase::Load<LevelBlueprint>(path));
    director->playerCharacter = character;
    director->entityManager = entities;
    director->infiniteBackground = parts.background;
    director->abilityManager = parts.abilities;
    director->abilitySelectionDialog = dialog;
    director->inventory = parts.inventory;
    director->statsManager = parts.stats;
    director->gameOverDialog = result;
    director->gameTimer = parts.clock;
    // The director gets the PointBar on the frame, not the one from the template, which is gone by
    // now.
    director->hpBossBar = bossBar;
    director->hpBossNumber = bossNumber;
    director->notificationDialog = notice.dialog;
    director->notificationText = notice.text;
    // The source sits on the director's own object and so shares its lifetime.
    director->miniBossKilledSound = director->GetGameObject()->AddComponent<engine::AudioSource>();
    director->miniBossKilledSound->SetClip(engine::AssetDatabase::Load<engine::AudioClip>("battle/audio/boss_defeated.json"));
    director->Init();

    // Autoplay is an extra on top of a complete scene: it is given the director after Init, and
    // without it no object is created.
    if (RunAutoplay::Enabled()) {
        auto* autoplay = engine::GameObject::Create("RunAutoplay")->AddComponent<RunAutoplay>();
        autoplay->director = director;
        autoplay->character = character;
        autoplay->entityManager = entities;
        autoplay->abilitySelectionDialog = dialog;
        autoplay->gameOverDialog = result;
        autoplay->statsManager = parts.stats;
    }
}

}  // namespace Nocthar
