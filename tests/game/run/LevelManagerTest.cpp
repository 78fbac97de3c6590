// The run director over a small battle field: start-up by play mode, the level clock
// and its health checks, regular spawning up to the limit, chest batches, the bosses
// and their bar, and the one run end with its coins.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/SceneManager.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/BattleTestSupport.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/LevelManager.hpp"
#include "game/run/MiscTesting.hpp"
#include "game/run/PauseMenu.hpp"
#include "game/run/PointBar.hpp"
#include "game/run/RunFixture.hpp"
#include "game/scenes/RunScreens.hpp"

using namespace Nocthar;

namespace {
constexpr float FRAME = 1.0f / 60.0f;

struct ClosedLevelUp : AbilitySelectionDialog {
    // Stays closed whatever happens, so the pause menu has a dialog to refer to that is never
    // open.
    void Open(bool) override {}
};
}  // namespace

// Wires a complete director to the player, monsters and statistics of the battle fixture but does
// not call Init. Tests change blueprints, play mode or stored data first and then call Init
// themselves, because it is Init that reads them.
class LevelManagerTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        run_test::PointAtTestFiles(dir);
        CrossSceneData::SetPlayMode("Normal");
        CharacterBlueprint* b = player->Blueprint();
        b->hp = 150;
        b->armor = 5;
        b->luck = 1;
        b->movespeed = 2;
        b->energyConsumption = 3;

        Blueprint(miniBoss, "battle/sprites/melee");
        miniBoss.hp = 5000;
        Blueprint(finalBoss, "battle/sprites/melee");
        // The half point is there to show whether the boss label keeps or drops the fraction.
        finalBoss.hp = 9000.5f;
        level.levelTime = 60;
        LevelBlueprint::MiniBossContainer mini;
        mini.bossBlueprint = &miniBoss;
        mini.spawnTime = 30;
        level.miniBosses = {mini};
        level.finalBoss.bossBlueprint = &finalBoss;
        level.chestSpawnDelay = 10;
        level.chestSpawnAmount = 1.5f;
        level.initialExpGemCount = 4;
        SetTable(level, 2.5f, {1, 0, 0, 0});
        // The hard level has the same monsters and bosses, so the tests can tell the two apart by
        // length and spawn rate.
        hard.monsters = level.monsters;
        hard.miniBosses = level.miniBosses;
        hard.finalBoss = level.finalBoss;
        hard.levelTime = 90;
        SetTable(hard, 1, {1, 0, 0, 0});

        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        director = engine::GameObject::Create("Director")->AddComponent<LevelManager>();
        // The order matters: play mode "Hard" takes the second entry, other modes the first.
        director->levelBlueprints = {&level, &hard};
        director->playerCharacter = player;
        director->entityManager = manager;
        director->statsManager = stats;
        director->gameOverDialog = RunScreens::BuildGameOverDialog(canvas->GetTransform());
        auto* bar = engine::GameObject::Create("Boss Bar", canvas->GetTransform());
        director->hpBossBar = bar->AddComponent<PointBar>();
        director->hpBossNumber = engine::GameObject::Create("Boss HP", bar->GetTransform())->AddComponent<engine::TextLabel>();
        auto* notice = engine::GameObject::Create("Notice", canvas->GetTransform());
        director->notificationDialog = notice->AddComponent<DialogBox>();
        // Lets a test check the notice right after the call, without running frames for an opening
        // animation.
        director->notificationDialog->appearInstantly = true;
        director->notificationText = notice->AddComponent<engine::TextLabel>();
        // Starts hidden, so an active notice proves that one was shown.
        notice->SetActive(false);
    }

    static void SetTable(LevelBlueprint& l, float rate, std::vector<float> chances) {
        // Keyframes at 0 and 1 with equal values make the rate and the chances constant over the
        // whole level, so spawn counts can be worked out by hand.
        l.monsterSpawnTable.spawnRateKeyframes = {{0, rate}, {1, rate}};
        l.monsterSpawnTable.spawnChanceKeyframes = {{0, chances}, {1, chances}};
        l.monsterSpawnTable.hpMultiplierKeyframes = {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0}}};
    }

    // Frames of 1/60 s until the clock reaches t.
    void RunTo(float t) {
        while (director->LevelTime() + FRAME * 0.5f < t) director->Step(FRAME);
    }

    bool Logged(engine::LogLevel level, const std::string& part) const {
        // Level and a fragment are enough for a match, since the rest of a message may vary.
        for (const engine::LogEntry& e : log.Entries())
            if (e.level == level && e.text.find(part) != std::string::npos) return true;
        return false;
    }

    bool BarShown() const { return director->hpBossBar->GetGameObject()->ActiveInHierarchy(); }

    testing_support::TempDir dir;
    BossMonsterBlueprint miniBoss, finalBoss;
    LevelBlueprint hard;
    LevelManager* director = nullptr;
};

TEST_F(LevelManagerTest, StartUpByPlayModeWithCursedPenalties) {
    struct Case {
        const char* mode;
        bool hardLevel;
        float hp, move, luck, monsterSpeed;
        int32_t armor;
    };
    // For the fixture's character Cursed takes 30 of 150 hp, 1 of 5 armor, 0.1 of 2 movement speed
    // and 0.2 of 1 luck. Hard changes the level and speeds up the monsters instead. The mode is
    // compared exactly, so "cursed" in small letters plays as normal.
    const Case cases[] = {{"Normal", false, 0, 0, 0, 0, 0},
                          {"Hard", true, 0, 0, 0, 0.2f, 0},
                          {"Cursed", false, -30, -0.1f, -0.2f, 0, -1},
                          {"cursed", false, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        CrossSceneData::SetPlayMode(c.mode);
        LevelManager* d = engine::GameObject::Create(c.mode)->AddComponent<LevelManager>();
        d->levelBlueprints = director->levelBlueprints;
        d->playerCharacter = player;
        d->entityManager = manager;
        d->statsManager = stats;
        d->Init();
        EXPECT_EQ(d->Level(), c.hardLevel ? &hard : &level) << c.mode;
        EXPECT_FLOAT_EQ(d->PlayerHpBuff(), c.hp) << c.mode;
        EXPECT_EQ(d->PlayerArmorBuff(), c.armor) << c.mode;
        EXPECT_FLOAT_EQ(d->PlayerMovespeedBuff(), c.move) << c.mode;
        EXPECT_FLOAT_EQ(d->PlayerLuckBuff(), c.luck) << c.mode;
        EXPECT_FLOAT_EQ(d->MovespeedBuff(), c.monsterSpeed) << c.mode;
        // The play-game report carries the blueprint as chosen, never the penalties.
        const PlayGameData& p = d->GetPlayGameData();
        EXPECT_FLOAT_EQ(p.HP, 150);
        EXPECT_EQ(p.armor, 5);
        EXPECT_FLOAT_EQ(p.movespeed, 2);
        EXPECT_FLOAT_EQ(p.luck, 1);
        EXPECT_EQ(p.energyConsumption, 3);
        EXPECT_EQ(p.characterName, "Tester");
        EXPECT_EQ(p.walletAddress, "");
        engine::Destroy(d->GetGameObject());
    }
}

TEST_F(LevelManagerTest, CursedArmorPenaltyRoundsDown) {
    CrossSceneData::SetPlayMode("Cursed");
    // Three tenths of the armor are lost, rounded towards no loss: 5 gives 1.5 and costs 1, while
    // 3 gives 0.9 and costs nothing. Two billion times three would overflow 32 bits, so the last
    // pair checks the arithmetic at that size.
    for (const auto& [armor, penalty] : {std::pair{5, -1}, {3, 0}, {10, -3}, {0, 0}, {2000000000, -600000000}}) {
        player->Blueprint()->armor = armor;
        // Init runs again on the same director. Each penalty is worked out anew from the blueprint
        // and does not add to the one before.
        director->Init();
        EXPECT_EQ(director->PlayerArmorBuff(), penalty) << armor;
    }
}

TEST_F(LevelManagerTest, StartUpSetsTheWorldUpAndReportsThePlay) {
    // Has to be stored before Init, which copies the wallet into both the play report and the
    // health check data.
    run_test::StoreBoosting("Wallet9", 10);
    director->Init();
    EXPECT_EQ(manager->Chests().Count(), 1);
    // Init listens for the character's death exactly once; a second listener would report the end
    // twice.
    EXPECT_EQ(player->OnDeath().Count(), 1);
    EXPECT_EQ(director->GetPlayGameData().walletAddress, "Wallet9");
    EXPECT_EQ(director->HealthCheckData().walletAddress, "Wallet9");
    // The bar object was created active, so it is Init that hides it until a boss arrives.
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(director->RunEnded());
}

TEST_F(LevelManagerTest, MissingOrUnreadableBoostingRecordStillStartsTheRun) {
    // This text is no sealed record, so it cannot be opened. The wallet stays empty and the clock
    // must run as usual.
    engine::PlayerPrefs::SetString(API::BOOSTING_KEY, "not|a record");
    director->Init();
    EXPECT_EQ(director->GetPlayGameData().walletAddress, "");
    RunTo(1);
    EXPECT_NEAR(director->LevelTime(), 1, 1e-3);
}

TEST_F(LevelManagerTest, HealthChecksOncePerTwentySecondsOnTheFirstFrameBeyond) {
    // With a limit of 0 no regular monsters appear, so nothing on the field can disturb a long run
    // of the clock.
    director->maxMonstersOnScreen = 0;
    director->Init();
    std::vector<float> sentAt;
    while (director->LevelTime() < 45) {
        const int before = director->HealthChecksSent();
        director->Step(FRAME);
        if (director->HealthChecksSent() != before) sentAt.push_back(director->LevelTime());
    }
    ASSERT_EQ(sentAt.size(), 2u);
    EXPECT_GT(sentAt[0], 20.0f);
    // One frame beyond the mark is the latest moment allowed; the extra hundredth covers rounding
    // in the summed clock.
    EXPECT_LT(sentAt[0], 20.0f + FRAME * 1.01f);
    EXPECT_GT(sentAt[1], 40.0f);
    EXPECT_LT(sentAt[1], 40.0f + FRAME * 1.01f);
    const GameOverData& h = director->HealthCheckData();
    EXPECT_EQ(h.result, "HealthCheck");
    // The play time is in whole seconds, taken when the second check went out just after 40 s.
    EXPECT_EQ(h.playTime, 40);
    EXPECT_EQ(h.mode, "Normal");
    EXPECT_EQ(h.characterName, "Tester");
    EXPECT_EQ(h.point, 0);
    EXPECT_TRUE(h.abilities.empty());
    ASSERT_EQ(h.endTime.size(), 24u);
    // The dot at index 19 leaves 19 characters for date and time up to the second, and four after
    // it.
    EXPECT_EQ(h.endTime[19], '.');

    // Standing still (paused) for a minute at 45 s sends nothing.
    for (int i = 0; i < 3600; ++i) director->Step(0);
    EXPECT_EQ(director->HealthChecksSent(), 2);
}

TEST_F(LevelManagerTest, NoHealthCheckAtTwentyExactlyNorForASecondJumpedOver) {
    director->maxMonstersOnScreen = 0;
    director->Init();
    // The clock stands exactly on the mark, which is not yet beyond it.
    director->Step(20);
    EXPECT_EQ(director->HealthChecksSent(), 0);
    director->Step(19.9f);
    director->Step(1.2f);  // 39.9 -> 41.1
    // The jump from 39.9 to 41.1 never shows second 40, so that check is dropped and not made up
    // for later.
    EXPECT_EQ(director->HealthChecksSent(), 0);
    director->Step(19.5f);  // 60.6
    // 60.6 lies within second 60, a multiple of 20, so this one is sent. The marks are fixed
    // points on the clock and do not count from the last check.
    EXPECT_EQ(director->HealthChecksSent(), 1);
}

TEST_F(LevelManagerTest, RegularSpawnsFollowTheRateUpToTheLimit) {
    director->Init();
    RunTo(2);
    // 2.5 per second: one every 0.4 s.
    EXPECT_EQ(manager->GetActiveMonsterCount(), 5);
    // The limit now equals the number on the field, so the next spawn is blocked.
    director->maxMonstersOnScreen = 5;
    const float held = director->TimeSinceLastMonsterSpawned();
    RunTo(4);
    EXPECT_EQ(manager->GetActiveMonsterCount(), 5);
    // The spawn timer stands still at the limit. If it ran on, the time saved up would be spent on
    // spawns as soon as a monster died.
    EXPECT_FLOAT_EQ(director->TimeSinceLastMonsterSpawned(), held);
}

TEST_F(LevelManagerTest, ARateBeyondTheFrameRateGivesOnePerFrameAndZeroGivesNone) {
    // 120 per second would be two for each frame of 1/60 s, yet one spawn per frame is the most:
    // 30 frames give 30 monsters.
    SetTable(level, 120, {1, 0, 0, 0});
    director->Init();
    for (int i = 0; i < 30; ++i) director->Step(FRAME);
    EXPECT_EQ(manager->GetActiveMonsterCount(), 30);

    // A rate of 0 has no interval between spawns, so it must be treated as no spawning at all.
    SetTable(hard, 0, {1, 0, 0, 0});
    CrossSceneData::SetPlayMode("Hard");
    MakeManager();
    // MakeManager replaces the fixture's manager, so the director needs the new pointer. The fresh
    // one starts without the 30 monsters from above.
    director->entityManager = manager;
    director->Init();
    RunTo(5);
    EXPECT_EQ(manager->GetActiveMonsterCount(), 0);
}

TEST_F(LevelManagerTest, ASpawnOfNoMonsterOrOneTheLevelLacksIsSkipped) {
    // No weight anywhere: the table draws -1.
    SetTable(level, 10, {0, 0, 0, 0});
    director->Init();
    RunTo(1);
    EXPECT_EQ(manager->GetActiveMonsterCount(), 0);
    // The draw is reported and skipped, and the clock below still reaches its time: a bad table
    // must not stop the run.
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "which the level lacks: skipped"));
    EXPECT_NEAR(director->LevelTime(), 1, 1e-3);
}

TEST_F(LevelManagerTest, ChestBatchesByDelayAndRoundedUpAmount) {
    director->maxMonstersOnScreen = 0;
    director->Init();
    EXPECT_EQ(manager->Chests().Count(), 1);
    RunTo(9.9f);
    EXPECT_EQ(manager->Chests().Count(), 1);
    RunTo(10.05f);
    // The amount 1.5 is rounded up to 2, which joins the one chest placed at the start.
    EXPECT_EQ(manager->Chests().Count(), 3);
    // They go on past the level's length and the monster limit.
    RunTo(70.05f);
    // Batches came at 10, 20 and so on up to 70 s: seven times 2, and the first chest, make 15.
    EXPECT_EQ(manager->Chests().Count(), 15);
}

TEST_F(LevelManagerTest, BossesArriveOnTheTimeLineWithTheirBar) {
    director->maxMonstersOnScreen = 0;
    director->Init();
    RunTo(30);
    // The spawn time is 30 and the clock has just reached it; the boss comes on the first frame
    // beyond.
    EXPECT_FALSE(director->MiniBossSpawned());
    RunTo(30.05f);
    Monster* mini = director->CurrentBoss();
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->Blueprint(), &miniBoss);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(director->hpBossNumber->Text(), "5000");
    EXPECT_FLOAT_EQ(director->hpBossBar->MaxPoints(), 5000);
    EXPECT_FLOAT_EQ(director->hpBossBar->CurrentPoints(), 5000);
    EXPECT_TRUE(director->hpBossBar->Clamp());

    // After a hit the label shows whole points with the fraction cut off, and never less than 0.
    for (const auto& [health, shown] :
         {std::pair{1234.7f, "1234"}, {0.4f, "0"}, {-20.0f, "0"}, {4000.0f, "4000"}}) {
        // Raising the event by hand plays a hit with a chosen remaining health, without any real
        // damage to the monster.
        mini->OnDamaged().Invoke(mini, health);
        EXPECT_EQ(director->hpBossNumber->Text(), shown) << health;
    }
    EXPECT_FLOAT_EQ(director->hpBossBar->CurrentPoints(), 4000);

    // Regular spawning stops when the clock reaches the length; the final boss comes
    // on the first frame beyond it and takes the bar.
    director->maxMonstersOnScreen = 200;
    RunTo(60);
    EXPECT_FALSE(director->FinalBossSpawned());
    const int regular = manager->GetActiveMonsterCount();
    RunTo(60.05f);
    ASSERT_TRUE(director->FinalBossSpawned());
    Monster* boss = director->CurrentBoss();
    ASSERT_NE(boss, mini);
    // On arrival the label shows the blueprint's health as it is, fraction included; cutting to
    // whole points applies to hits.
    EXPECT_EQ(director->hpBossNumber->Text(), "9000.5");
    RunTo(62);
    // Two seconds later there is just the final boss more, although the limit of 200 leaves room:
    // regular spawning has ended.
    EXPECT_EQ(manager->GetActiveMonsterCount(), regular + 1);

    // The old boss's hits no longer move the bar; its death leaves the final boss's bar.
    mini->OnDamaged().Invoke(mini, 10);
    EXPECT_EQ(director->hpBossNumber->Text(), "9000.5");
    EXPECT_EQ(mini->OnKilled().Count(), 1);
    // The death handler must check that the dead boss is the current one, or this late death would
    // take away the final boss's bar.
    mini->OnKilled().Invoke(mini);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(director->CurrentBoss(), boss);

    // The final boss's death is the victory.
    boss->OnKilled().Invoke(boss);
    // The final boss's death ends the run in the same call: time stops, the current boss is
    // cleared and the dialog opens with the result.
    EXPECT_TRUE(director->RunEnded());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(director->CurrentBoss(), nullptr);
    EXPECT_TRUE(director->gameOverDialog->WasOpened());
    EXPECT_EQ(director->gameOverDialog->Report().result, "Victory");
}

TEST_F(LevelManagerTest, MiniBossDeathHidesTheBarWhileItIsCurrent) {
    director->maxMonstersOnScreen = 0;
    director->Init();
    RunTo(30.05f);
    Monster* mini = director->CurrentBoss();
    ASSERT_NE(mini, nullptr);
    mini->OnKilled().Invoke(mini);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(director->CurrentBoss(), nullptr);
    // Only the final boss wins the level; after a mini boss the run goes on.
    EXPECT_FALSE(director->RunEnded());
    // Its hits after death change nothing.
    mini->OnDamaged().Invoke(mini, 1);
    EXPECT_EQ(director->hpBossNumber->Text(), "5000");
}

TEST_F(LevelManagerTest, OneRunEndBanksAndSavesTheCoinsOnce) {
    engine::PlayerPrefs::SetInt(LevelManager::COINS_KEY, 100);
    director->Init();
    // Coins of the run are held by the statistics and join the stored total at the end: 100 and 37
    // give 137.
    stats->IncreaseCoinsGained(37);
    RunTo(5);
    director->GameOver();
    EXPECT_TRUE(director->RunEnded());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LevelManager::COINS_KEY), 137);
    EXPECT_EQ(director->gameOverDialog->Report().result, "Defeated");
    EXPECT_EQ(director->gameOverDialog->Report().playTime, 5);

    // The character's death event or a boss's after the end changes nothing.
    director->GameOver();
    director->LevelPassed(nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LevelManager::COINS_KEY), 137);
    EXPECT_EQ(director->gameOverDialog->Report().result, "Defeated");

    // Saved: a new process reads them back.
    engine::PlayerPrefs::Reset();
    engine::PlayerPrefs::SetStorePath(dir / "prefs.sqlite");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LevelManager::COINS_KEY), 137);
}

TEST_F(LevelManagerTest, ALevelThatDidNotLoadIsShownAndLoggedNotACrash) {
    CrossSceneData::SetPlayMode("Hard");
    // Hard picks the second entry, which is null here as after a failed load.
    director->levelBlueprints = {&level, nullptr};
    director->Init();
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "could not be loaded"));
    EXPECT_TRUE(director->notificationDialog->GetGameObject()->ActiveInHierarchy());
    EXPECT_NE(director->notificationText->Text().find("could not be loaded"), std::string::npos);
    // Without a level a step does nothing at all, so the clock stays at 0.
    director->Step(1);
    EXPECT_EQ(director->LevelTime(), 0);
    // An empty list must end the same way, with no entry picked from beyond its end.
    director->levelBlueprints.clear();
    director->Init();
    director->Step(1);
    EXPECT_EQ(director->LevelTime(), 0);
}

TEST_F(LevelManagerTest, NoticesAreTheBackendClientsAndLeadToTheMenu) {
    director->Init();
    // Code that has a notice to show can find the director through this interface, without knowing
    // its class.
    EXPECT_EQ(engine::SceneManager::FindObjectOfType<InRunNotices>(), director);
    director->ShowNotification("Network error!\nPlease try again later");
    EXPECT_EQ(director->notificationText->Text(), "Network error!\nPlease try again later");
    EXPECT_TRUE(director->notificationDialog->GetGameObject()->ActiveInHierarchy());
}

TEST_F(LevelManagerTest, TheRunStartsUnpaused) {
    PauseMenu* pause = engine::GameObject::Create("Pause")->AddComponent<PauseMenu>();
    // Paused by an earlier run that was left another way.
    auto* dialogObject = engine::GameObject::Create("LevelUp");
    pause->abilitySelectionDialog = dialogObject->AddComponent<ClosedLevelUp>();
    // Leaves the game paused before the run starts. The director is given no reference to this
    // menu, and Init must still release the pause.
    pause->PlayPause();
    ASSERT_TRUE(pause->IsPause());
    director->Init();
    EXPECT_FALSE(pause->IsPause());
}

TEST_F(LevelManagerTest, DeveloperTestKeysOnlyWithTheirSetting) {
    // The off case has to come first: once the settings file is written, the keys stay enabled for
    // the rest of the test.
    for (const bool on : {false, true}) {
        if (on) {
            dir.Write("user.json", R"({"developerTestKeys": true})");
            engine::Config::SetUserPath(dir / "user.json");
        }
        auto* keys = engine::GameObject::Create("Misc")->AddComponent<MiscTesting>();
        keys->character = player;
        keys->entityManager = manager;
        EXPECT_EQ(keys->KeysEnabled(), on);
        // A level-up may lower the experience, so level and experience are folded into one number.
        // Level 1 with 4 points is 1000004 and level 2 with none is 2000000, so a gain shows
        // either way.
        const float before = player->CurrentExp() + static_cast<float>(player->CurrentLevel()) * 1e6f;
        engine::ScriptedInput::TapKey(engine::KeyCode::E);
        Frames(2);
        const float after = player->CurrentExp() + static_cast<float>(player->CurrentLevel()) * 1e6f;
        EXPECT_EQ(after != before, on);
        // The first object must be gone before the second pass, or two components would answer the
        // next key press.
        engine::Destroy(keys->GetGameObject());
        Frame();
    }
}
