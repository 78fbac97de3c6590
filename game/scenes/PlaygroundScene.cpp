/*
 * Registers a scene builder at load time and, when the scene is built, puts a battle together and
 * hands it to a director component that runs it. The builder settles which character blueprint is
 * in use, has the shared battle parts made, configures the director from them and starts it last.
 * Nothing is kept here between builds except what goes into the cross-scene data.
 */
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
#include "game/scenes/BattleSceneParts.hpp"
#include "game/scenes/PlaygroundDirector.hpp"

namespace Nocthar {
namespace {
// The comma expression makes the registration run while this file's globals are initialised, then
// yields true whatever Register returns, so the flag says nothing about success.
const bool registered = (engine::SceneManager::Register(PlaygroundScene::BUILD_INDEX, PlaygroundScene::NAME,
                                                        &PlaygroundScene::Build),
                         true);

}  // namespace

void PlaygroundScene::Build(engine::Scene&) {
    (void)registered;
    auto* level = engine::AssetDatabase::Load<LevelBlueprint>(LEVEL);
    // A blueprint chosen earlier, by a menu for instance, is kept; the default one is loaded only
    // when there is none. A copy is stored, not the loaded object itself. If the load fails, the
    // choice simply stays empty.
    if (!CrossSceneData::CharacterBlueprint()) {
        if (auto* blueprint = engine::AssetDatabase::Load<CharacterBlueprint>(CHARACTER))
            CrossSceneData::SetCharacterBlueprint(blueprint->Copy());
    }

    const BattleSceneParts parts = BattleSceneParts::Build("Playground");
    auto* character = parts.character;
    auto* entities = parts.entities;

    auto* director = engine::GameObject::Create("Playground")->AddComponent<PlaygroundDirector>();
    director->SetScriptedMovement(engine::Application::IsHeadless());
    // The abilities and the inventory have to be set before Begin, which sets up the first and
    // stores the run's items in the second.
    director->SetAbilities(parts.abilities, parts.dialog);
    director->SetHitSound(engine::AssetDatabase::Load<engine::AudioClip>("battle/audio/monster_hit.json"));
    director->SetInventory(parts.inventory);
    director->SetLootTemplates({engine::AssetDatabase::Load<engine::Template>("battle/templates/health.json"),
                                engine::AssetDatabase::Load<engine::Template>("battle/templates/red_potion.json"),
                                engine::AssetDatabase::Load<engine::Template>("battle/templates/magnet.json"),
                                engine::AssetDatabase::Load<engine::Template>("battle/templates/bomb.json")});
    // By now the director is already in the scene, so a failure here leaves it there without Begin
    // having been called: the error is logged and the run does not start.
    if (!level || !character || !entities) {
        engine::Log::Error("Playground: the level, the character or the entity manager is missing");
        return;
    }
    director->Begin(level, entities, character, parts.stats, parts.background, parts.camera, parts.clock);
}

}  // namespace Nocthar
