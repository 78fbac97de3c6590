#pragma once
// The game scene's director of a run: starts the battle world in its fixed order with
// the play mode's penalties, keeps the level clock, reports the run's start and a
// health check every 20 seconds, spawns the regular monsters by the level's spawn
// table up to the monster limit, brings the mini boss and the final boss with the boss
// bar, drops chest batches, and ends the run once, in defeat or victory, banking the
// run's coins and opening the result screen. The backend client's notices appear on
// its in-run notice. It also carries the performance governor: a frame-rate meter
// over half-second readings with a warning after ten low ones in a row, and on Android
// the quality level by device, stepped by the readings, and a low-performance mode
// with a 30 fps cap.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/online/InRunNotices.hpp"
#include "game/run/GameOverData.hpp"
#include "game/run/PlayGameData.hpp"

namespace Nocthar {

class Character;
class EntityManager;
class AbilityManager;
class AbilitySelectionDialog;
class InfiniteBackground;
class Inventory;
class StatsManager;
class GameOverDialog;
class GameTimer;
class PointBar;

class LevelManager : public engine::Component, public InRunNotices {
public:
    static constexpr float HEALTH_CHECK_PERIOD = 20;
    static constexpr float HARD_MOVESPEED_BUFF = 0.2f;
    static constexpr const char* COINS_KEY = "Coins";

    void Init();
    // One frame step of dt seconds of game time (OnUpdate passes the frame's).
    void Step(float dt);
    void GameOver();
    void LevelPassed(Monster* boss);
    void MiniBossKilledListen(Monster* boss);
    void OnBossDamaged(Monster* boss, float currentHealth);
    void ShowNotification(const std::string& message) override;
    void Restart();
    void ReturnToMainMenu();

    // The run's state, for the HUD and for tests.
    float LevelTime() const { return levelTime; }
    LevelBlueprint* Level() const { return levelBlueprint; }
    Monster* CurrentBoss() const { return currentBoss.Get(); }
    bool MiniBossSpawned() const { return miniBossSpawned; }
    bool FinalBossSpawned() const { return finalBossSpawned; }
    bool RunEnded() const { return runEnded; }
    float MovespeedBuff() const { return movespeedBuff; }
    float PlayerHpBuff() const { return playerHpBuff; }
    int32_t PlayerArmorBuff() const { return playerArmorBuff; }
    float PlayerMovespeedBuff() const { return playerMovespeedBuff; }
    float PlayerLuckBuff() const { return playerLuckBuff; }
    float TimeSinceLastMonsterSpawned() const { return timeSinceLastMonsterSpawned; }
    const GameOverData& HealthCheckData() const { return healthCheckData; }
    const PlayGameData& GetPlayGameData() const { return playGameData; }
    int32_t HealthChecksSent() const { return healthChecksSent; }

    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    // Scene references.
    std::vector<LevelBlueprint*> levelBlueprints;
    Character* playerCharacter = nullptr;
    EntityManager* entityManager = nullptr;
    AbilityManager* abilityManager = nullptr;
    AbilitySelectionDialog* abilitySelectionDialog = nullptr;
    InfiniteBackground* infiniteBackground = nullptr;
    Inventory* inventory = nullptr;
    StatsManager* statsManager = nullptr;
    GameOverDialog* gameOverDialog = nullptr;
    GameTimer* gameTimer = nullptr;
    engine::AudioSource* miniBossKilledSound = nullptr;
    engine::AudioSource* gameOverSound = nullptr;
    engine::AudioSource* gameWinSound = nullptr;
    PointBar* hpBossBar = nullptr;
    engine::TextLabel* hpBossNumber = nullptr;
    DialogBox* notificationDialog = nullptr;
    engine::TextLabel* notificationText = nullptr;

    // The performance governor's settings: the frame-rate meter runs everywhere, the
    // quality tuning only on Android.
    static constexpr int LOW_PERFORMANCE_FPS = 30;
    engine::TextLabel* fpsText = nullptr;
    float fpsUpdateInterval = 0.5f;
    int32_t lowFPSThreshold = 30;
    bool enableAndroidOptimization = true;
    int32_t androidTargetFPS = 60;
    int32_t androidLowFPSThreshold = 45;
    float qualityAdjustmentInterval = 2;
    bool enableDynamicQuality = true;
    bool enableVSync = false;
    bool enableMultithreadedRendering = true;

    int32_t maxMonstersOnScreen = 200;

    // The governor's readings, for the HUD and for tests.
    float CurrentFPS() const { return currentFPS; }
    int32_t LowFPSFrameCount() const { return lowFPSFrameCount; }
    int32_t CurrentQualityLevel() const { return currentQualityLevel; }
    bool IsLowPerformanceMode() const { return isLowPerformanceMode; }

private:
    void ReadPlayMode(const std::string& playMode);
    void SendPlayGame();
    void HealthCheck();
    void SpawnRegularMonsters(float dt);
    void SpawnBosses();
    Monster* SpawnBoss(BossMonsterBlueprint* blueprint, void (LevelManager::*deathHandler)(Monster*));
    void SpawnChests(float dt);
    // Time stops, the sound plays, the coins are banked and saved, the result opens.
    void EndRun(bool victory, engine::AudioSource* sound);
    void DropBoss(Monster* boss);

    // The performance governor.
    static bool OnAndroid();
    void InitializeAndroidOptimizations();
    void CheckFPS(float dt);
    void CheckPerformanceAndAdjust(float dt);
    void SetOptimalQualityLevel();
    void OptimizeRenderingSettings();
    void AdjustQualityBasedOnPerformance();
    void CheckLongTermPerformance();

    LevelBlueprint* levelBlueprint = nullptr;
    float levelTime = 0;
    float timeSinceLastMonsterSpawned = 0;
    float timeSinceLastChestSpawned = 0;
    bool miniBossSpawned = false;
    bool finalBossSpawned = false;
    // A pooled monster: checked at every use.
    engine::ObjectRef<Monster> currentBoss;
    float movespeedBuff = 0;
    float playerHpBuff = 0;
    int32_t playerArmorBuff = 0;
    float playerMovespeedBuff = 0;
    float playerLuckBuff = 0;
    GameOverData healthCheckData;
    PlayGameData playGameData;
    float lastHealthCheckTime = 0;

    // The performance governor's state.
    float fpsAccumulator = 0;
    int32_t frameCount = 0;
    float fpsUpdateTimer = 0;
    float currentFPS = 0;
    int32_t lowFPSFrameCount = 0;
    float qualityAdjustmentTimer = 0;
    int32_t currentQualityLevel = 0;
    bool isLowPerformanceMode = false;
    float lastPerformanceCheck = 0;
    float performanceCheckInterval = 5;


    std::string playMode;
    bool initialised = false;
    bool runEnded = false;
    int32_t healthChecksSent = 0;
};

}  // namespace Nocthar
