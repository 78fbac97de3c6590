/*
 * Checks the run's counters and its clock on bare game objects, with no scene loaded. The first
 * test wires a StatsManager to two labels by hand, drives it through its increase methods and
 * reads back both the label texts and the getters. The second puts a table of times through
 * GameTimer's static formatter, then sets one of them on a timer that has a label beside it.
 */
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/run/GameTimer.hpp"
#include "game/run/StatsManager.hpp"
#include "support/EngineTest.hpp"

using engine::GameObject;
using engine::TextLabel;
using Nocthar::GameTimer;
using Nocthar::StatsManager;

class StatsAndClockTest : public testing_support::EngineTest {};

TEST_F(StatsAndClockTest, CountersShowKillsAndCoinsButNeverDamage) {
    auto* go = GameObject::Create("hud");
    auto* kills = GameObject::Create("kills", go->GetTransform())->AddComponent<TextLabel>();
    auto* coins = GameObject::Create("coins", go->GetTransform())->AddComponent<TextLabel>();
    kills->SetText("-");
    coins->SetText("-");
    auto* stats = go->AddComponent<StatsManager>();
    stats->monstersKilledText = kills;
    stats->coinsGainedText = coins;

    stats->IncreaseDamageDealt(12.5f);
    stats->IncreaseDamageTaken(3);
    EXPECT_EQ(kills->Text(), "-") << "the designer's text until the first kill";
    EXPECT_EQ(coins->Text(), "-");
    for (int i = 0; i < 3; ++i) stats->IncrementMonstersKilled();
    stats->IncreaseCoinsGained(5);
    EXPECT_EQ(kills->Text(), "3");
    EXPECT_EQ(coins->Text(), "5");
    EXPECT_EQ(stats->MonstersKilled(), 3);
    EXPECT_EQ(stats->CoinsGained(), 5);
    EXPECT_FLOAT_EQ(stats->DamageDealt(), 12.5f);
    EXPECT_FLOAT_EQ(stats->DamageTaken(), 3);

    // Without labels the counts still go on.
    auto* bare = GameObject::Create("bare")->AddComponent<StatsManager>();
    bare->IncrementMonstersKilled();
    EXPECT_EQ(bare->MonstersKilled(), 1);
}

TEST_F(StatsAndClockTest, ClockShowsMinutesAndSecondsWithinTheHour) {
    // Seconds are cut, not rounded, so 59.9 shows 00:59, yet 59.9996, less than half a millisecond
    // short of the minute, shows 01:00. Whole hours drop out: 3725 s is 1 h 2 min 5 s and shows
    // 02:05.
    const struct {
        float t;
        const char* shown;
    } cases[] = {
        {0, "00:00"},     {59.9f, "00:59"},  {65.4f, "01:05"},   {600, "10:00"},
        {3599, "59:59"},  {3600, "00:00"},   {3725, "02:05"},    {59.9996f, "01:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameTimer::Format(c.t), c.shown) << c.t;

    auto* go = GameObject::Create("clock");
    auto* label = go->AddComponent<TextLabel>();
    // The timer is handed no label: it has to write to the one on its own object, and at once, as
    // no frame runs before the check.
    auto* timer = go->AddComponent<GameTimer>();
    timer->SetTime(65.4f);
    EXPECT_EQ(label->Text(), "01:05");
}
