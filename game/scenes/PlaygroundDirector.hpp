#pragma once
// Runs the battle playground: starts the run's pieces in their order, keeps a number
// of monsters of every kind on the field (in like numbers), strikes the nearest
// monsters within reach of the character at a steady beat (standing in for the weapons, which
// come with the abilities), and has the camera follow the character.
//
// Coins hop out around the character now and then, and chest-like loot (healing, the
// potion, magnets, bombs) lands near it; the HUD's slots store what they can, used by
// their buttons or the keys 1 to 4 (a headless run presses them in turn). Now and then
// a treasure chest of the level appears on the character's way (a headless run's
// scripted path walks into it) or, for a player, on the ring beyond the screen.
//
// The character moves by the keyboard (arrows or WASD) and the gamepad's left stick
// or d-pad; a headless run steers it along a wandering path through the scripted
// gamepad, so that it reads the same input as a player would.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Template.hpp"
#include "engine/input/InputAction.hpp"
#include "engine/render/Camera.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"

namespace Nocthar {

class Ability;
class AbilityManager;
class AbilitySelectionDialog;
class Character;
class EntityManager;
class InfiniteBackground;
class Monster;
class StatsManager;
class GameTimer;
class Inventory;
class Collectable;

class PlaygroundDirector : public engine::Component {
public:
    void Begin(LevelBlueprint* level, EntityManager* entityManager, Character* character, StatsManager* statsManager,
               InfiniteBackground* background, engine::Camera* camera, GameTimer* timer);

    // Living monsters kept on the field, and how many may be added per second
    // (0: all at once).
    void SetTargetMonsters(int32_t count) { targetMonsters = count; }
    void SetSpawnsPerSecond(float rate) { spawnsPerSecond = rate; }
    void SetScriptedMovement(bool scripted) { scriptedMovement = scripted; }
    // The scripted path handed to the character directly instead of through the
    // scripted gamepad (benchmarks: the input queue is not the battle world's cost).
    void SetDirectMovement(bool direct) { directMovement = direct; }
    // Every interval the nearest targets (0: all) within the radius take a hit.
    void SetStrike(float interval, float radius, int32_t targets) {
        strikeInterval = interval;
        strikeRadius = radius;
        strikeTargets = targets;
    }
    void SetHitSound(engine::AudioClip* clip) { hitSound = clip; }
    // The run's abilities and their dialog, set up by Begin in the run's order.
    void SetAbilities(AbilityManager* manager, AbilitySelectionDialog* dialog) {
        abilityManager = manager;
        abilitySelectionDialog = dialog;
    }
    // Scripted runs: experience at a steady rate, and every level-up offer answered
    // by a number key for the card of the least picked ability, so that the picks
    // spread over every ability that can be offered.
    void SetScriptedLevelUps(float experiencePerSecond) { scriptedExperience = experiencePerSecond; }
    // Scripted picks that aim at owning everything once: a card of a weapon family not
    // yet owned comes first, then any ability not yet owned, then the least picked.
    void SetCoveringPicks(bool covering) { coveringPicks = covering; }
    // The weapon family of an ability (blades, books, aura, shooters, throwers), or
    // NO_FAMILY for a passive.
    static constexpr int32_t NO_FAMILY = -1;
    static constexpr int32_t FAMILIES = 5;
    static int32_t WeaponFamily(const Ability* ability);
    int32_t ScriptedPicks() const { return scriptedPicks; }
    // Before Begin: the HUD inventory the run stores items in.
    void SetInventory(Inventory* hudInventory) { inventory = hudInventory; }
    void SetLootTemplates(std::vector<engine::Template*> templates) { lootTemplates = std::move(templates); }
    // Seconds between loot drops and between coin drops (0: none).
    void SetLootInterval(float seconds) { lootInterval = seconds; }
    void SetCoinInterval(float seconds) { coinInterval = seconds; }
    // Seconds between chests (0: none); at most a few stand on the field at once.
    void SetChestInterval(float seconds) { chestInterval = seconds; }

    int32_t LootDropped() const { return lootDropped; }
    int32_t CoinsDropped() const { return coinsDropped; }
    int32_t ItemUsesPressed() const { return itemUsesPressed; }
    int32_t ChestsSpawned() const { return chestsSpawned; }

    int32_t Spawned() const { return spawned; }
    int32_t SpawnedOfGroup(size_t group) const { return group < spawnedByGroup.size() ? spawnedByGroup[group] : 0; }
    int32_t Strikes() const { return strikes; }

    void OnUpdate() override;
    void OnLateUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Vector2 ReadMoveInput() const;
    engine::Vector2 ScriptedPath() const;
    static engine::Vector2 ScriptedPathAt(float runTime);
    void SpawnMonsters();
    void Strike();
    void ScriptedLevelUps();
    size_t ScriptedPick(const std::vector<Ability*>& offer) const;
    void DropCoin();
    void DropLoot();
    void SpawnChest();
    engine::Vector2 ScriptedPathAhead(float seconds) const;
    void ScriptItemUse();

    LevelBlueprint* level = nullptr;
    EntityManager* entityManager = nullptr;
    Character* character = nullptr;
    engine::Camera* camera = nullptr;
    GameTimer* timer = nullptr;
    engine::AudioClip* hitSound = nullptr;
    AbilityManager* abilityManager = nullptr;
    AbilitySelectionDialog* abilitySelectionDialog = nullptr;
    float scriptedExperience = 0;
    float experienceClock = 0;
    int64_t pickFrame = -1;
    int32_t scriptedPicks = 0;
    bool coveringPicks = false;
    Inventory* inventory = nullptr;
    std::vector<engine::Template*> lootTemplates;
    std::vector<std::unique_ptr<engine::InputAction>> itemActions;
    std::vector<engine::ObjectRef<Collectable>> lyingLoot;

    int32_t targetMonsters = 40;
    float spawnsPerSecond = 8;
    bool scriptedMovement = false;
    bool directMovement = false;
    float strikeInterval = 0.3f;
    float strikeRadius = 5.5f;
    int32_t strikeTargets = 3;
    float strikeDamageMin = 3;
    float strikeDamageMax = 9;
    float strikeKnockback = 1.5f;
    float lootInterval = 4;
    float coinInterval = 1.5f;
    float chestInterval = 9;
    float chestLead = 1.0f;  // seconds of the scripted path ahead at which it stands
    int32_t chestsOnFieldMax = 2;
    float itemUseInterval = 4;
    int32_t lyingLootMax = 3;

    float spawnBudget = 0;
    float strikeClock = 0;
    float runTime = 0;
    int32_t spawned = 0;
    int32_t strikes = 0;
    float lootClock = 0;
    float coinClock = 0;
    float chestClock = 0;
    int32_t chestsSpawned = 0;
    float itemUseClock = 0;
    size_t nextLoot = 0;
    int32_t lootDropped = 0;
    int32_t coinsDropped = 0;
    int32_t itemUsesPressed = 0;
    std::vector<int32_t> spawnedByGroup;
    std::vector<int32_t> livingByGroup;
    std::vector<Monster*> struck;  // kept to walk without allocating
};

}  // namespace Nocthar
