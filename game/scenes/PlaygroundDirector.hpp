#pragma once
// Runs the battle playground: starts the run's pieces in their order, keeps a number
// of monsters of every kind on the field (in like numbers), strikes the nearest
// monsters within reach of the character at a steady beat (standing in for the weapons, which
// come with the abilities), and has the camera follow the character.
//
// The character moves by the keyboard (arrows or WASD) and the gamepad's left stick
// or d-pad; a headless run steers it along a wandering path through the scripted
// gamepad, so that it reads the same input as a player would.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Camera.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"

namespace Nocthar {

class Character;
class EntityManager;
class InfiniteBackground;
class Monster;
class StatsManager;
class GameTimer;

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

    int32_t Spawned() const { return spawned; }
    int32_t SpawnedOfGroup(size_t group) const { return group < spawnedByGroup.size() ? spawnedByGroup[group] : 0; }
    int32_t Strikes() const { return strikes; }

    void OnUpdate() override;
    void OnLateUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Vector2 ReadMoveInput() const;
    engine::Vector2 ScriptedPath() const;
    void SpawnMonsters();
    void ReserveMonsters();
    void Strike();

    LevelBlueprint* level = nullptr;
    EntityManager* entityManager = nullptr;
    Character* character = nullptr;
    engine::Camera* camera = nullptr;
    GameTimer* timer = nullptr;
    engine::AudioClip* hitSound = nullptr;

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

    float spawnBudget = 0;
    float strikeClock = 0;
    float runTime = 0;
    int32_t reservedFor = 0;  // the target the monster pools were filled for
    int32_t spawned = 0;
    int32_t strikes = 0;
    std::vector<int32_t> spawnedByGroup;
    std::vector<int32_t> livingByGroup;
    std::vector<Monster*> struck;  // kept to walk without allocating
};

}  // namespace Nocthar
