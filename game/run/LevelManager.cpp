/*
 * Runs one battle from scene start to result. Init picks the level for the play mode, wires the
 * managers together, fills the pools and sets initialised; before that, Step only measures the
 * frame rate and lets the Android governor work. Afterwards each frame advances levelTime, which
 * drives the health reports, the clock, the monsters and the bosses, while chests follow their own
 * timer. A player death or final boss kill leads to EndRun, which runEnded limits to one pass. The
 * governor moves the quality level and the low performance mode by currentFPS, which CheckFPS
 * renews.
 */
#include "game/run/LevelManager.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Rounding.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/localization/CultureInfo.hpp"
#include "engine/settings/EngineSettings.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/pickups/Inventory.hpp"
#include "game/battle/InfiniteBackground.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/online/API.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/GameTimer.hpp"
#include "game/run/PauseMenu.hpp"
#include "game/run/PointBar.hpp"
#include "game/run/RunReports.hpp"
#include "game/run/StatsManager.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(LevelManager);

namespace {
using engine::Log;

constexpr size_t STAMP_ROOM = 32;  // "2026-12-27T10:00:00.000Z" and then some

// A float as the default number-to-text form writes it: the shortest text that reads
// back as the same value (5000, 5000.5).
std::string NumberText(float v) {
    // The shortest form of a float needs far fewer than 32 characters, so the conversion cannot
    // run out of room.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The timer's remainder by the period, kept within [0, period].
float Remainder(float timer, float period) { return std::clamp(engine::Mathf::Repeat(timer, period), 0.0f, period); }
}  // namespace

// Leaves initialised false on each early return, so a scene with broken data shows its notice and
// Step never touches the missing parts.
void LevelManager::Init() {
    // A run always starts unpaused, whatever the last one left behind.
    PauseMenu::ClearPause();
    levelBlueprint = levelBlueprints.empty() ? nullptr : levelBlueprints[0];
    levelTime = 0;
    // Each check writes its stamp over the last in place: its room is made now.
    healthCheckData.endTime.reserve(STAMP_ROOM);
    // Comes before the level checks, so the frame rate and quality settings apply even when no run
    // can start.
    if (enableAndroidOptimization && OnAndroid()) InitializeAndroidOptimizations();

    playMode = CrossSceneData::PlayMode();
    // Hard with fewer than two blueprints gets null, not the first level, and so ends in the
    // notice below. The other modes keep index 0.
    if (playMode == "Hard") levelBlueprint = levelBlueprints.size() > 1 ? levelBlueprints[1] : nullptr;
    // Has to precede the character's Init below, which is handed the four buffs this sets.
    ReadPlayMode(playMode);

    if (!levelBlueprint) {
        // Missing or broken level data: say so where the player looks, and run nothing.
        const std::string message = "The level for the play mode \"" + playMode + "\" could not be loaded";
        Log::Error(message + " (see the content errors above)");
        ShowNotification(message + ".\nPlease return to the menu.");
        return;
    }
    if (!playerCharacter || !entityManager) {
        Log::Error("The game scene lacks its player character or entity manager: no run");
        ShowNotification("The game scene could not be set up.\nPlease return to the menu.");
        return;
    }

    // The entity manager is set up first, since the abilities, the selection dialog and the
    // character are each handed it in their own Init.
    entityManager->Init(levelBlueprint, playerCharacter, inventory, statsManager, infiniteBackground,
                        abilitySelectionDialog);
    if (abilityManager) abilityManager->Init(levelBlueprint, entityManager, playerCharacter, abilityManager);
    if (abilitySelectionDialog) abilitySelectionDialog->Init(abilityManager, entityManager, playerCharacter);
    playerCharacter->Init(entityManager, abilityManager, statsManager, playerHpBuff, playerArmorBuff,
                          playerMovespeedBuff, playerLuckBuff);
    playerCharacter->OnDeath().Add(this, &LevelManager::GameOver);
    // The fight makes no objects while it plays: its pools are filled now for the
    // monster limit, and those that appear later (a boss, a weapon) when they appear.
    // The spawn table draws the kind of each newcomer, but which kinds stay is up to
    // the fight: any group may come to hold the whole field, and a quarter more while
    // the dying still wipe out (the spawn rate refills the field slowly).
    const int32_t limit = std::max(0, maxMonstersOnScreen);
    // The quarter is rounded up: a limit of 200 asks for 200 and 250, a limit of 1 for 1 and 2. A
    // negative setting counts as 0.
    entityManager->ReserveCrowd(limit, limit + (limit + 3) / 4);
    entityManager->SpawnGemsAroundPlayer(levelBlueprint->initialExpGemCount, levelBlueprint->initialExpGemType);
    entityManager->SpawnChest(levelBlueprint->chestBlueprint);
    if (infiniteBackground) infiniteBackground->Init(levelBlueprint->backgroundTexture, playerCharacter->GetTransform());
    if (inventory) inventory->Init();
    // Goes with each regular monster and boss that is spawned; the player's own speed change is
    // playerMovespeedBuff.
    movespeedBuff = playMode == "Hard" ? HARD_MOVESPEED_BUFF : 0;
    if (hpBossBar) hpBossBar->GetGameObject()->SetActive(false);

    // From here on Step runs the level and uses the blueprint, the entity manager and the
    // character without checking them, so this may only be set once all three are in place.
    initialised = true;
    SendPlayGame();
}

// Only Cursed handicaps the player. The buffs are zeroed first, so another mode, or a character
// without a blueprint, leaves them neutral.
void LevelManager::ReadPlayMode(const std::string& mode) {
    playerHpBuff = 0;
    playerArmorBuff = 0;
    playerMovespeedBuff = 0;
    playerLuckBuff = 0;
    if (mode != "Cursed") return;
    const CharacterBlueprint* blueprint = playerCharacter ? playerCharacter->Blueprint() : nullptr;
    if (!blueprint) return;
    // A buff is a signed amount to add, here minus 20 % of the base: 100 hp gives -20. The armor
    // share below is floored before its sign is turned, so 5 armor gives 1.5, then 1, then -1 and
    // not -2.
    playerHpBuff = (blueprint->hp * -20.0f) / 100.0f;
    // The product in 64 bits: no armor value can overflow it.
    playerArmorBuff = -static_cast<int32_t>(std::floor(static_cast<float>(int64_t{blueprint->armor} * 30) / 100.0f));
    // A fixed figure, not a share worked out from the blueprint as the other three are.
    playerMovespeedBuff = -0.1f;
    playerLuckBuff = (blueprint->luck * -20.0f) / 100.0f;
}

void LevelManager::SendPlayGame() {
    // The wallet address is read once here and stays in the health report for the whole run;
    // HealthCheck writes the changing fields over the rest.
    healthCheckData = GameOverData{};
    const std::optional<PlayerBoostingData> boosting = RunReports::ReadBoostingData();
    healthCheckData.walletAddress = RunReports::WalletAddress(boosting);
    playGameData = PlayGameData{};
    playGameData.walletAddress = healthCheckData.walletAddress;
    // Without a blueprint the report still goes out, with these fields as PlayGameData leaves
    // them.
    if (const CharacterBlueprint* blueprint = playerCharacter->Blueprint()) {
        playGameData.energyConsumption = blueprint->energyConsumption;
        playGameData.characterName = blueprint->name;
        playGameData.HP = blueprint->hp;
        playGameData.armor = blueprint->armor;
        playGameData.movespeed = blueprint->movespeed;
        playGameData.luck = blueprint->luck;
    }
    RunReports::SendPlayGame(playGameData);
}

void LevelManager::OnUpdate() { Step(engine::Time::DeltaTime()); }

// The frame rate part comes before the initialised test, so it also works in a scene whose level
// failed to load. levelTime moves before the rest, so the report, the clock and the spawners judge
// the frame by the same time.
void LevelManager::Step(float dt) {
    CheckFPS(dt);
    if (enableAndroidOptimization && OnAndroid()) CheckPerformanceAndAdjust(dt);
    if (!initialised) return;
    levelTime += dt;
    HealthCheck();
    if (gameTimer) gameTimer->SetTime(levelTime);
    SpawnRegularMonsters(dt);
    SpawnBosses();
    SpawnChests(dt);
}

void LevelManager::HealthCheck() {
    // Whole seconds are compared because many frames fall within one. With a period of 20 s, a
    // frame at 20.01 reports (n = 20, m = 0), and the next at 20.03 does not, as
    // lastHealthCheckTime now floors to 20 as well.
    const int64_t n = static_cast<int64_t>(std::floor(levelTime));
    const int64_t m = static_cast<int64_t>(std::floor(lastHealthCheckTime));
    if (!(levelTime > HEALTH_CHECK_PERIOD) || n % static_cast<int64_t>(HEALTH_CHECK_PERIOD) != 0 || n == m) return;
    healthCheckData.sessionId = engine::PlayerPrefs::GetString(API::SESSION_KEY);
    healthCheckData.playTime = static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
    healthCheckData.monstersKilled = statsManager ? statsManager->MonstersKilled() : 0;
    // Floored first, so a part of a point never counts as a whole one: 99.7 is reported as 99,
    // where the result screen shows 100. Round then serves as the saturating conversion to 32
    // bits.
    healthCheckData.damageDealt = statsManager ? GameOverDialog::Round(std::floor(statsManager->DamageDealt())) : 0;
    healthCheckData.damageTaken = statsManager ? GameOverDialog::Round(std::floor(statsManager->DamageTaken())) : 0;
    healthCheckData.mode = playMode;
    healthCheckData.result = "HealthCheck";
    healthCheckData.level = playerCharacter->CurrentLevel();
    const CharacterBlueprint* blueprint = playerCharacter->Blueprint();
    healthCheckData.characterName = blueprint ? blueprint->name : std::string();
    // Written over the last check's stamp: a report every 20 s keeps its room.
    RunReports::UtcMilliseconds(std::chrono::system_clock::now(), healthCheckData.endTime);
    lastHealthCheckTime = levelTime;
    ++healthChecksSent;
    RunReports::SendHealthCheck(healthCheckData);
}

void LevelManager::SpawnRegularMonsters(float dt) {
    // While the field is full the spawn timer stands still too, so a kill that makes room does not
    // release a spawn saved up in the meantime. A level length of 0 also stops here, which keeps
    // the division below from dividing by zero.
    if (!(levelTime < levelBlueprint->levelTime) || entityManager->GetActiveMonsterCount() >= maxMonstersOnScreen)
        return;
    timeSinceLastMonsterSpawned += dt;
    // The share of the level that has passed, from 0 to below 1: 150 s of 600 s gives 0.25. Both
    // the spawn rate and the choice of monster depend on it.
    const float t = levelTime / levelBlueprint->levelTime;
    const float rate = levelBlueprint->monsterSpawnTable.GetSpawnRate(t);
    // A rate of 0 or less, or NaN, means no spawn now; it also keeps 0 out of the division below.
    if (!(rate > 0)) return;
    const float interval = 1.0f / rate;
    if (timeSinceLastMonsterSpawned < interval) return;
    // The overshoot is carried over so that the average rate holds: at a rate of 2 the interval is
    // 0.5 s, and a timer of 0.6 leaves 0.1. A long frame still brings one monster at most, as 1.7
    // leaves 0.2.
    timeSinceLastMonsterSpawned = Remainder(timeSinceLastMonsterSpawned, interval);

    // The timer has already been wound back, so a draw that is skipped below waits for the next
    // interval and is not repeated every frame.
    const auto [index, multiplier] = levelBlueprint->monsterSpawnTable.SelectMonsterWithHPMultiplier(t);
    // No monster drawn, or one the level does not have: this spawn is skipped.
    const auto& map = levelBlueprint->MonsterIndexMap();
    const auto found = map.find(index);
    if (found == map.end()) {
        Log::Warning("The spawn table drew monster " + std::to_string(index) + ", which the level lacks: skipped");
        return;
    }
    const auto [group, member] = found->second;
    // The negative test has to come first: cast to size_t, a negative number would turn into a
    // huge one.
    if (group < 0 || static_cast<size_t>(group) >= levelBlueprint->monsters.size()) return;
    const auto& blueprints = levelBlueprint->monsters[static_cast<size_t>(group)].monsterBlueprints;
    if (member < 0 || static_cast<size_t>(member) >= blueprints.size() || !blueprints[static_cast<size_t>(member)])
        return;
    MonsterBlueprint* blueprint = blueprints[static_cast<size_t>(member)];
    // The group number doubles as the pool number; SpawnBoss takes the one after the last group.
    entityManager->SpawnMonsterRandomPosition(group, blueprint, multiplier * blueprint->hp, movespeedBuff);
}

// Each flag is set before its spawn, so a boss that cannot be made is logged once and not tried
// again every frame.
void LevelManager::SpawnBosses() {
    if (!miniBossSpawned && !levelBlueprint->miniBosses.empty() &&
        levelTime > levelBlueprint->miniBosses[0].spawnTime) {
        miniBossSpawned = true;
        SpawnBoss(levelBlueprint->miniBosses[0].bossBlueprint, &LevelManager::MiniBossKilledListen);
    }
    // The final boss comes once levelTime passes the level's length, when the regular spawns have
    // stopped. Reaching that time does not win the run; killing this boss does, through
    // LevelPassed.
    if (!finalBossSpawned && levelTime > levelBlueprint->levelTime) {
        finalBossSpawned = true;
        SpawnBoss(levelBlueprint->finalBoss.bossBlueprint, &LevelManager::LevelPassed);
    }
}

// The handler decides what the kill means: MiniBossKilledListen gives up the health bar,
// LevelPassed ends the run. Null comes back when there is no blueprint or the spawn fails, and
// then the bar and currentBoss stay as they were.
Monster* LevelManager::SpawnBoss(BossMonsterBlueprint* blueprint, void (LevelManager::*deathHandler)(Monster*)) {
    if (!blueprint) {
        Log::Error("A boss of the level has no blueprint: it does not come");
        return nullptr;
    }
    // Bosses use the pool after the regular groups: with 4 groups, those have pools 0 to 3 and the
    // bosses pool 4.
    const int32_t bossPool = static_cast<int32_t>(levelBlueprint->monsters.size());
    Monster* monster = entityManager->SpawnMonsterRandomPosition(bossPool, blueprint, 0, movespeedBuff);
    if (!monster) {
        Log::Error("The boss \"" + blueprint->Path() + "\" could not be spawned");
        return nullptr;
    }
    // There is one health bar, and currentBoss says whose it is. A later boss takes it over, and
    // OnBossDamaged then ignores hits on the earlier one.
    currentBoss = engine::ObjectRef<Monster>(monster);
    monster->OnKilled().Add(this, deathHandler);
    monster->OnDamaged().Add(this, &LevelManager::OnBossDamaged);
    if (hpBossNumber) hpBossNumber->SetText(NumberText(blueprint->hp));
    if (hpBossBar) {
        hpBossBar->Setup(blueprint->hp, 0, blueprint->hp, true);
        hpBossBar->GetGameObject()->SetActive(true);
    }
    return monster;
}

void LevelManager::OnBossDamaged(Monster* boss, float currentHealth) {
    if (!boss || boss != currentBoss.Get() || !hpBossBar || !hpBossBar->GetGameObject()->ActiveInHierarchy()) return;
    hpBossBar->SetCurrentPoints(currentHealth);
    hpBossBar->CheckPoints();
    hpBossBar->UpdateDisplay();
    if (hpBossNumber) {
        // Shown in whole points and never below 0, so a last blow that overshoots reads 0. The
        // upper bound keeps the cast to 64 bits in range, and a NaN, which clamp lets through, is
        // turned into 0 on the next line.
        const double shown = std::clamp(std::floor(static_cast<double>(currentHealth)), 0.0, 9.0e15);
        hpBossNumber->SetText(std::to_string(std::isnan(shown) ? 0 : static_cast<int64_t>(shown)));
    }
}

void LevelManager::SpawnChests(float dt) {
    timeSinceLastChestSpawned += dt;
    // A delay of 0 or less turns timed chests off; the chest placed by Init does not depend on it.
    if (!(levelBlueprint->chestSpawnDelay > 0) || timeSinceLastChestSpawned < levelBlueprint->chestSpawnDelay) return;
    // The amount is compared as a float, so a fraction counts as one more chest: 2.5 gives three.
    for (int32_t i = 0; static_cast<float>(i) < levelBlueprint->chestSpawnAmount; ++i)
        entityManager->SpawnChest(levelBlueprint->chestBlueprint);
    // Keeps the overshoot as the monster timer does: a delay of 30 s and a timer of 30.5 leave
    // 0.5. Several delays passed in one frame still bring one batch.
    timeSinceLastChestSpawned = Remainder(timeSinceLastChestSpawned, levelBlueprint->chestSpawnDelay);
}

// Takes back the damage subscription made in SpawnBoss. Both kill handlers call it before their
// early returns, so it also happens when the run is already over.
void LevelManager::DropBoss(Monster* boss) {
    if (boss) boss->OnDamaged().Remove(this, &LevelManager::OnBossDamaged);
}

void LevelManager::EndRun(bool victory, engine::AudioSource* sound) {
    // Raised before anything else: if the player and the final boss die together, the event that
    // arrives first decides the result and the other finds the run ended.
    runEnded = true;
    // Holds the fight still behind the result screen. With dt at 0, levelTime and the spawn timers
    // stop as well.
    engine::Time::SetTimeScale(0);
    if (sound) sound->Play();
    // Banked and saved at once: the coins of a run survive whatever ends the process.
    const int64_t coins = int64_t{engine::PlayerPrefs::GetInt(COINS_KEY, 0)} +
                          (statsManager ? statsManager->CoinsGained() : 0);
    // The sum is made in 64 bits and saturated, so a full purse stays full instead of turning
    // negative: 2147483000 coins plus 1000 are stored as 2147483647.
    engine::PlayerPrefs::SetInt(COINS_KEY, static_cast<int>(std::clamp<int64_t>(
                                               coins, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    engine::PlayerPrefs::Save();
    // victory is passed a second time as finalBossKilled: a win comes only from the final boss's
    // kill handler, so the two are the same answer.
    if (gameOverDialog) gameOverDialog->Open(victory, statsManager, levelTime, victory, playerCharacter);
    currentBoss = {};
}

void LevelManager::GameOver() {
    if (runEnded) return;
    EndRun(false, gameOverSound);
}

void LevelManager::LevelPassed(Monster* boss) {
    DropBoss(boss);
    if (runEnded) return;
    EndRun(true, gameWinSound);
}

void LevelManager::MiniBossKilledListen(Monster* boss) {
    DropBoss(boss);
    if (miniBossKilledSound) miniBossKilledSound->Play();
    // A mini boss that outlives the final boss's arrival leaves the final boss's bar.
    if (boss && boss != currentBoss.Get()) return;
    if (hpBossBar) hpBossBar->GetGameObject()->SetActive(false);
    currentBoss = {};
}

void LevelManager::ShowNotification(const std::string& message) {
    if (notificationDialog) notificationDialog->Open();
    if (notificationText) notificationText->SetText(message);
}

// Charges the same energy as the result screen's retry: the current character's consumption, or 0
// when there is no blueprint to read it from.
void LevelManager::Restart() {
    const CharacterBlueprint* blueprint = playerCharacter ? playerCharacter->Blueprint() : nullptr;
    RunReports::RetryOrMenu(blueprint ? blueprint->energyConsumption : 0);
}

void LevelManager::ReturnToMainMenu() {
    // A run can be left while game time is stopped, so normal speed is set again before the menu
    // loads.
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(RunReports::MENU_SCENE);
}

// The performance governor.

bool LevelManager::OnAndroid() { return engine::DeviceInfo::Facts().IsAndroid(); }

void LevelManager::InitializeAndroidOptimizations() {
    using engine::EngineSetting;
    using engine::EngineSettings;
    EngineSettings::Set(EngineSetting::TargetFrameRate, androidTargetFPS);
    // Replaces the general threshold, so the low FPS warnings in CheckFPS and the quality steps
    // judge by the same figure.
    lowFPSThreshold = androidLowFPSThreshold;
    EngineSettings::Set(EngineSetting::VSyncCount, enableVSync ? 1 : 0);
    if (enableMultithreadedRendering) {
        EngineSettings::Set(EngineSetting::AsyncUploadBufferSize, 4);
        EngineSettings::Set(EngineSetting::AsyncUploadTimeSlice, 2);
    }
    // Has to run before OptimizeRenderingSettings, as it may switch on the low performance mode
    // which that method reads.
    SetOptimalQualityLevel();
    OptimizeRenderingSettings();
    Log::Info("Android FPS optimizations initialized");
}

void LevelManager::SetOptimalQualityLevel() {
    const engine::DeviceFacts& device = engine::DeviceInfo::Facts();
    const int processors = device.ProcessorCount();
    const int memory = device.SystemMemorySize();
    // A device has to meet both figures of a tier: 8 processors with 3072 MB get level 1, and 8
    // with 1024 MB get level 0.
    if (processors >= 8 && memory >= 4096) {
        currentQualityLevel = 2;
    } else if (processors >= 4 && memory >= 2048) {
        currentQualityLevel = 1;
    } else {
        currentQualityLevel = 0;
        // Only the flag is set here and the frame rate target stays as it is, so
        // CheckLongTermPerformance sees an uncapped mode and measures the way out against
        // androidTargetFPS.
        isLowPerformanceMode = true;
    }
    engine::EngineSettings::SetQualityLevel(currentQualityLevel, true);
    Log::Info("Device optimization: Processors=" + std::to_string(processors) + ", Memory=" + std::to_string(memory) +
              "MB, Quality=" + std::to_string(currentQualityLevel));
}

// Depends on the low performance mode alone, not on the quality level. It is called after each
// change of either, so these values are always written last.
void LevelManager::OptimizeRenderingSettings() {
    using engine::EngineSetting;
    using engine::EngineSettings;
    const bool low = isLowPerformanceMode;
    EngineSettings::Set(EngineSetting::ShadowDistance, low ? 15.0 : 25.0);
    EngineSettings::Set(EngineSetting::ShadowResolution,
                        low ? engine::ShadowResolution::Low : engine::ShadowResolution::Medium);
    EngineSettings::Set(EngineSetting::GlobalTextureMipmapLimit, low ? 1 : 0);
    EngineSettings::Set(EngineSetting::AntiAliasing, low ? 0 : 2);
    EngineSettings::Set(EngineSetting::LodBias, low ? 0.3 : 0.5);
    EngineSettings::Set(EngineSetting::ParticleRaycastBudget, low ? 4 : 8);
    EngineSettings::Set(EngineSetting::SoftParticles, !low);
    EngineSettings::Set(EngineSetting::RealtimeReflectionProbes, !low);
    EngineSettings::Set(EngineSetting::BillboardsFaceCameraPosition, !low);
}

void LevelManager::CheckFPS(float dt) {
    // A frame without game time (paused, a dialog open, the result screen) has no
    // rate: counting it would make the next reading 0 / 0.
    const float scale = engine::Time::TimeScale();
    if (!(dt > 0) || !(scale > 0)) return;
    // Dividing the time scale by the scaled dt gives the real frame rate: at half speed a 60 FPS
    // frame has a dt of 1/120 s, and 0.5 / (1/120) is still 60.
    fpsAccumulator += scale / dt;
    ++frameCount;
    fpsUpdateTimer += dt;
    if (fpsUpdateTimer < fpsUpdateInterval) return;

    // The mean of the single frames' rates: frames at 60, 60 and 30 read 50. At least one frame
    // has been counted by now, so the divisor is never 0.
    currentFPS = fpsAccumulator / static_cast<float>(frameCount);
    const engine::CultureInfo& culture = engine::CultureInfo::Current();
    if (fpsText) fpsText->SetText("FPS: " + culture.FormatGeneral(engine::RoundHalfToEven(currentFPS)));
    if (currentFPS < static_cast<float>(lowFPSThreshold)) {
        // Ten low readings in a row make one warning, and then the count starts over. A single
        // reading at or above the threshold breaks the streak, so short dips stay out of the log.
        if (++lowFPSFrameCount > 9) {
            const int32_t monsters = entityManager ? entityManager->GetActiveMonsterCount() : 0;
            const int32_t level = playerCharacter ? playerCharacter->CurrentLevel() : 0;
            Log::Warning("Low FPS detected: " + culture.FormatFixed(currentFPS, 1) + " FPS at time " +
                         culture.FormatFixed(levelTime, 1) + "s. " + "Monsters: " + std::to_string(monsters) +
                         ", " + "Player Level: " + std::to_string(level) + ", " +
                         "Quality Level: " + std::to_string(currentQualityLevel));
            lowFPSFrameCount = 0;
        }
    } else {
        lowFPSFrameCount = 0;
    }
    // All three start over together; a leftover in one would falsify the next mean.
    fpsAccumulator = 0;
    frameCount = 0;
    fpsUpdateTimer = 0;
}

// Both timers count game time, so a paused game adjusts nothing. When both fall due in one frame,
// the quality step goes first, and both judge the same currentFPS reading.
void LevelManager::CheckPerformanceAndAdjust(float dt) {
    qualityAdjustmentTimer += dt;
    lastPerformanceCheck += dt;
    if (qualityAdjustmentTimer >= qualityAdjustmentInterval) {
        AdjustQualityBasedOnPerformance();
        qualityAdjustmentTimer = 0;
    }
    if (lastPerformanceCheck >= performanceCheckInterval) {
        CheckLongTermPerformance();
        lastPerformanceCheck = 0;
    }
}

void LevelManager::AdjustQualityBasedOnPerformance() {
    if (!enableDynamicQuality) return;
    int step = 0;
    // One step per interval, within levels 0 to 2. The gap between the two limits keeps the level
    // from swinging back and forth: with a threshold of 45 and a target of 60, readings from 45 to
    // 55 change nothing.
    if (currentFPS < static_cast<float>(androidLowFPSThreshold)) {
        if (currentQualityLevel > 0) step = -1;
    } else if (currentFPS > static_cast<float>(androidTargetFPS - 5)) {
        if (currentQualityLevel <= 1) step = 1;
    }
    if (step == 0) return;
    currentQualityLevel += step;
    engine::EngineSettings::SetQualityLevel(currentQualityLevel, true);
    OptimizeRenderingSettings();
    const std::string level = std::to_string(currentQualityLevel);
    const std::string fps = engine::CultureInfo::Current().FormatGeneral(currentFPS);
    Log::Info(step < 0 ? "Reduced quality to level " + level + " due to low FPS: " + fps
                       : "Increased quality to level " + level + " due to good FPS: " + fps);
}

void LevelManager::CheckLongTermPerformance() {
    using engine::EngineSetting;
    using engine::EngineSettings;
    // Under its own cap the mode can read no more than the cap, never the target: it
    // is left once the readings keep up with the cap (above 90 % of it), the same
    // margin by which the uncapped mode is left against the target.
    const int cap = EngineSettings::GetInt(EngineSetting::TargetFrameRate);
    // Low performance mode counts as capped only when its frame rate target lies below the normal
    // one; the mode set at start-up by SetOptimalQualityLevel does not lower it.
    const bool capped = isLowPerformanceMode && cap > 0 && cap < androidTargetFPS;
    // With a cap of 30 this takes more than 27 FPS, while the margin against a target of 60 would
    // ask for more than 54, which a capped game cannot reach.
    const bool keepsUp = capped && currentFPS > 0.9f * static_cast<float>(cap);
    // keepsUp has to rule this branch out: with a threshold of 45 the limit is 36, so a game
    // running steadily at its cap of 30 would enter the mode again at each check and never leave
    // it.
    if (!keepsUp && currentFPS < 0.8f * static_cast<float>(androidLowFPSThreshold)) {
        isLowPerformanceMode = true;
        // The next check reads this value back as its cap.
        EngineSettings::Set(EngineSetting::TargetFrameRate, LOW_PERFORMANCE_FPS);
        OptimizeRenderingSettings();
        Log::Info("Entering low performance mode - FPS target reduced to 30");
    } else if (isLowPerformanceMode && (keepsUp || currentFPS > 0.9f * static_cast<float>(androidTargetFPS))) {
        isLowPerformanceMode = false;
        // Lifted together with the flag, or the lower frame rate would outlast the mode.
        EngineSettings::Set(EngineSetting::TargetFrameRate, androidTargetFPS);
        OptimizeRenderingSettings();
        Log::Info("Exiting low performance mode - FPS target restored");
    }
}

// Covers the scene's parts and the tunable settings; run state such as levelTime, the spawn timers
// and the flags stays out.
void LevelManager::Reflect(engine::Reflector& r) {
    r("levelBlueprints", levelBlueprints);
    r("playerCharacter", playerCharacter);
    r("entityManager", entityManager);
    r("infiniteBackground", infiniteBackground);
    r("statsManager", statsManager);
    r("gameOverDialog", gameOverDialog);
    r("gameTimer", gameTimer);
    r("miniBossKilledSound", miniBossKilledSound);
    r("gameOverSound", gameOverSound);
    r("gameWinSound", gameWinSound);
    r("hpBossBar", hpBossBar);
    r("hpBossNumber", hpBossNumber);
    r("notificationDialog", notificationDialog);
    r("notificationText", notificationText);
    r("fpsText", fpsText);
    r("fpsUpdateInterval", fpsUpdateInterval);
    r("lowFPSThreshold", lowFPSThreshold);
    r("enableAndroidOptimization", enableAndroidOptimization);
    r("androidTargetFPS", androidTargetFPS);
    r("androidLowFPSThreshold", androidLowFPSThreshold);
    r("qualityAdjustmentInterval", qualityAdjustmentInterval);
    r("enableDynamicQuality", enableDynamicQuality);
    r("enableVSync", enableVSync);
    r("enableMultithreadedRendering", enableMultithreadedRendering);
    r("maxMonstersOnScreen", maxMonstersOnScreen);
}

}  // namespace Nocthar
