#pragma once
// The pieces that every battle scene builds the same way from content: the camera with
// the ground, the HUD (bars, counters, clock, inventory row, ability slots and the
// level-up dialog), the character wired to its bars, and the entity manager.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputAction.hpp"

namespace engine {
class Camera;
}

namespace Nocthar {

class AbilityManager;
class AbilitySelectionDialog;
class EntityManager;
class GameTimer;
class InfiniteBackground;
class Inventory;
class MainCharacter;
class PointBar;
class StatsManager;

struct BattleSceneParts {
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    InfiniteBackground* background = nullptr;
    engine::Transform* hud = nullptr;
    PointBar* health = nullptr;
    PointBar* exp = nullptr;
    StatsManager* stats = nullptr;
    GameTimer* clock = nullptr;
    Inventory* inventory = nullptr;
    AbilityManager* abilities = nullptr;
    AbilitySelectionDialog* dialog = nullptr;
    MainCharacter* character = nullptr;
    EntityManager* entities = nullptr;

    static constexpr const char* ABILITY_SLOT = "abilities/templates/ability_slot.json";
    static constexpr const char* ABILITY_DIALOG = "abilities/templates/ability_dialog.json";

    // Builds them all; a piece whose template does not load stays null (logged with
    // the scene's name).
    static BattleSceneParts Build(const char* sceneName);

    // The inventory row's controls: each slot's on-screen button uses its item, and so
    // does a number key, 1 for the first slot and so on, while game time runs (in the
    // level-up dialog the same keys pick cards). The actions live as long as the
    // caller keeps them.
    static std::vector<std::unique_ptr<engine::InputAction>> BindInventory(Inventory* inventory);

    // The first component of type T in a template placed under parent; null (logged)
    // when the template does not load.
    template <class T>
    static T* Place(const std::string& path, engine::Transform* parent, const char* sceneName) {
        auto* tmpl = engine::AssetDatabase::Load<engine::Template>(path);
        engine::GameObject* go = tmpl ? engine::Instantiate(*tmpl, parent) : nullptr;
        T* found = go ? go->GetComponentInChildren<T>(true) : nullptr;
        if (!found) engine::Log::Error(std::string(sceneName) + ": \"" + path + "\" gives no " + typeid(T).name());
        return found;
    }
};

}  // namespace Nocthar
