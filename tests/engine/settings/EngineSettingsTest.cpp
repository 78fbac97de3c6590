/*
 * Writes settings through EngineSettings and then reads back the record of writes, the stored
 * value and, for the clock, frame limiter, touch and audio settings, the subsystem that uses the
 * value. Reading the subsystem as well makes a setting that is stored but not passed on fail here.
 * The settings, their record and the subsystems are process-wide state, so Application::Reset has
 * to restore defaults and empty the record; two tests check that after changing values. A refused
 * write must still leave a record, marked as not taken, while the old value stays in force.
 */
#include <string>

#include "engine/audio/AudioSettings.hpp"
#include "engine/core/FrameLimiter.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/settings/EngineSettings.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

class EngineSettingsTest : public testing_support::EngineTest {};

TEST_F(EngineSettingsTest, EveryWriteIsRecordedWithItsValueAndFrame) {
    // Runs three frames first, so the records below must carry frame 3, a number that a counter
    // left at zero could not give.
    Frames(3);
    EngineSettings::Set(EngineSetting::TargetFrameRate, 30);
    EngineSettings::Set(EngineSetting::ShadowDistance, 15.0);
    EngineSettings::Set(EngineSetting::ShadowResolution, ShadowResolution::Low);
    EngineSettings::Set(EngineSetting::SoftParticles, false);
    EngineSettings::Set(EngineSetting::ShadowProjection, ShadowProjection::CloseFit);
    // This one call leaves two records, qualityLevel and applyExpensiveChanges. The six calls
    // before the next frame therefore make seven records, and the write after it makes the eighth.
    EngineSettings::SetQualityLevel(0, true);
    Frame();
    EngineSettings::Set(EngineSetting::TargetFrameRate, 60);

    const auto& w = EngineSettings::Writes();
    ASSERT_EQ(w.size(), 8u);
    // Listed in call order, which the record must keep. Enum values are recorded by name, booleans
    // as words, and a whole double such as 15.0 without decimals.
    const std::pair<const char*, const char*> expected[] = {
        {"targetFrameRate", "30"},  {"shadowDistance", "15"},      {"shadowResolution", "Low"},
        {"softParticles", "false"}, {"shadowProjection", "CloseFit"}, {"qualityLevel", "0"},
        {"applyExpensiveChanges", "true"}, {"targetFrameRate", "60"},
    };
    for (size_t i = 0; i < w.size(); ++i) {
        EXPECT_EQ(w[i].name, expected[i].first) << i;
        EXPECT_EQ(w[i].value, expected[i].second) << i;
        EXPECT_TRUE(w[i].taken) << i;
        // Records 0 to 6 were made before the extra Frame() and carry 3; record 7 came after it
        // and carries 4.
        EXPECT_EQ(w[i].frame, i < 7 ? 3 : 4) << i;
    }
    // Picks out the two writes of one name, oldest first, so index 1 is the later value, 60. The
    // number field holds the value as a number beside its recorded text.
    const auto targets = EngineSettings::WritesOf("targetFrameRate");
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1].number, 60);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::TargetFrameRate), 60);
    EXPECT_EQ(EngineSettings::Get(EngineSetting::ShadowDistance), 15.0);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::ShadowResolution), static_cast<int>(ShadowResolution::Low));
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::QualityLevel), 0);
}

TEST_F(EngineSettingsTest, ValuesOutsideTheRangeAreRefusedAndRecordedAsNotTaken) {
    struct Case {
        EngineSetting setting;
        double value;
    };
    // Covers several ways to be out of range: zero or negative steps, a level past either end, a
    // fraction where a whole number is needed, and 2 for a boolean. NaN needs its own row because
    // both "below the minimum" and "above the maximum" are false for it, so a plain pair of
    // comparisons would let it through.
    const Case cases[] = {
        {EngineSetting::FixedDeltaTime, 0},        {EngineSetting::FixedDeltaTime, -0.02},
        {EngineSetting::MaximumDeltaTime, 0},      {EngineSetting::TimeScale, -1},
        {EngineSetting::QualityLevel, 3},          {EngineSetting::QualityLevel, -1},
        {EngineSetting::VSyncCount, 5},            {EngineSetting::AntiAliasing, 2.5},
        {EngineSetting::SoftParticles, 2},         {EngineSetting::ShadowDistance, std::nan("")},
        {EngineSetting::ParticleRaycastBudget, -2},
    };
    for (const Case& c : cases) {
        // Compares with the value held just before, so a row does not depend on knowing the
        // default of its setting.
        const double before = EngineSettings::Get(c.setting);
        // Emptying the record lets the checks below expect exactly one entry, at index 0, for this
        // row's refused write.
        EngineSettings::ClearWrites();
        EXPECT_FALSE(EngineSettings::Set(c.setting, c.value)) << EngineSettings::Name(c.setting) << " " << c.value;
        EXPECT_EQ(EngineSettings::Get(c.setting), before) << EngineSettings::Name(c.setting);
        ASSERT_EQ(EngineSettings::Writes().size(), 1u);
        EXPECT_FALSE(EngineSettings::Writes()[0].taken);
    }
    // The clock itself kept its step after the rows that tried 0 and -0.02.
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Engine setting fixedDeltaTime refused: 0"));
    // A target below -1 is the platform's default too.
    EXPECT_TRUE(EngineSettings::Set(EngineSetting::TargetFrameRate, -5));
    // Unlike the rows above, -5 is accepted, but it is stored as -1, so callers have a single
    // value to compare with.
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::TargetFrameRate), -1);
}

TEST_F(EngineSettingsTest, ClockSettingsActOnTheFrameLoop) {
    // The longest frame: a 0.5 s frame counts 0.1 s of game time.
    ASSERT_TRUE(EngineSettings::Set(EngineSetting::MaximumDeltaTime, 0.1));
    Frame(0.5);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    // The limit applies to game time; the unscaled time still reports the full half second.
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.5f);
    // The fixed step: 0.1 s of frames makes ten 0.01 s steps.
    ASSERT_TRUE(EngineSettings::Set(EngineSetting::FixedDeltaTime, 0.01));
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.01f);
    EXPECT_EQ(Time::TakeFixedSteps(), 0);  // the frame above was taken by its own steps
    // Begins the frame directly instead of through Frame(), which would take the fixed steps
    // itself and leave none to count. The 0.1 s is just within the limit set above, so 0.1 / 0.01
    // gives 10 steps.
    Time::BeginFrame(0.1);
    EXPECT_EQ(Time::TakeFixedSteps(), 10);
    ASSERT_TRUE(EngineSettings::Set(EngineSetting::TimeScale, 0.5));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    // Reading follows the engine even when the game sets the clock directly.
    Time::SetTimeScale(0);
    EXPECT_EQ(EngineSettings::Get(EngineSetting::TimeScale), 0.0);
    // A fresh process has the defaults again.
    Application::Reset();
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), Time::FIXED_DELTA_TIME);
    EXPECT_FLOAT_EQ(Time::MaximumDeltaTime(), Time::MAXIMUM_DELTA_TIME);
    // Reset empties the record too, so writes of one test do not show up in the next.
    EXPECT_TRUE(EngineSettings::Writes().empty());
}

TEST_F(EngineSettingsTest, FrameRateVerticalSyncAndTouchReachTheirSubsystems) {
    EngineSettings::Set(EngineSetting::TargetFrameRate, 30);
    EXPECT_EQ(FrameLimiter::Shared().TargetFrameRate(), 30);
    EngineSettings::Set(EngineSetting::VSyncCount, 0);
    // A count of 0 tells the limiter that presenting a frame does not wait for the display; a
    // count of 1 tells it that it does. Both values are written, so neither result can come from
    // the default alone.
    EXPECT_FALSE(FrameLimiter::Shared().PresentWaitsForDisplay());
    EngineSettings::Set(EngineSetting::VSyncCount, 1);
    EXPECT_TRUE(FrameLimiter::Shared().PresentWaitsForDisplay());
    EngineSettings::Set(EngineSetting::TouchAsMouse, true);
    EXPECT_TRUE(Input::SimulateMouseWithTouches());
    EngineSettings::Set(EngineSetting::TouchAsMouse, false);
    EXPECT_FALSE(Input::SimulateMouseWithTouches());
    Application::Reset();
    EXPECT_EQ(FrameLimiter::Shared().TargetFrameRate(), -1);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::VSyncCount), 1);
}

TEST_F(EngineSettingsTest, AudioConfigurationWritesReopenTheDevice) {
    // Starts from the current configuration, so the fields not set here keep their values; the
    // voice counts 32/512 in the recorded text below come from there.
    AudioConfiguration c = AudioSettings::GetConfiguration();
    c.speakerMode = SpeakerMode::Stereo;
    c.sampleRate = 22050;
    c.dspBufferSize = 256;
    ASSERT_TRUE(EngineSettings::ResetAudioConfiguration(c));
    EXPECT_EQ(AudioSettings::GetConfiguration(), c);
    // The rate is already 22050 at this point. Writing an equal value still counts as taken and
    // still adds a record.
    ASSERT_TRUE(EngineSettings::SetOutputSampleRate(22050));
    ASSERT_TRUE(EngineSettings::SetDspBufferSize(256, 4));
    EXPECT_FALSE(EngineSettings::SetOutputSampleRate(1000));
    const auto& w = EngineSettings::Writes();
    // Four calls give four records, the refused rate of 1000 included.
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].name, "audioConfiguration");
    EXPECT_EQ(w[0].value, "Stereo 22050 Hz, buffer 256, voices 32/512");
    EXPECT_EQ(w[1].name, "outputSampleRate");
    EXPECT_EQ(w[2].value, "256 x 4");
    EXPECT_FALSE(w[3].taken);
    // The refused rate did not replace the one in use.
    EXPECT_EQ(AudioSettings::OutputSampleRate(), 22050);
}

TEST_F(EngineSettingsTest, EachSettingSaysWhetherItActsOnThisEngine) {
    for (EngineSetting s : {EngineSetting::TargetFrameRate, EngineSetting::VSyncCount, EngineSetting::MaximumDeltaTime,
                            EngineSetting::FixedDeltaTime, EngineSetting::TimeScale, EngineSetting::TouchAsMouse})
        EXPECT_TRUE(EngineSettings::HasEffect(s)) << EngineSettings::Name(s);
    // These can be written and read like the others, but HasEffect must tell the caller that
    // nothing in this engine acts on them.
    for (EngineSetting s : {EngineSetting::QualityLevel, EngineSetting::ShadowDistance, EngineSetting::AntiAliasing,
                            EngineSetting::SolverIterations, EngineSetting::QueriesHitTriggers})
        EXPECT_FALSE(EngineSettings::HasEffect(s)) << EngineSettings::Name(s);
    // Names are unique and none is empty.
    for (int i = 0; i < ENGINE_SETTING_COUNT; ++i) {
        // The cast relies on the enum values running from 0 to ENGINE_SETTING_COUNT - 1 without
        // gaps.
        const std::string a = EngineSettings::Name(static_cast<EngineSetting>(i));
        EXPECT_FALSE(a.empty());
        // Comparing with the lower indices checks each pair once. Uniqueness matters because
        // WritesOf finds records by name, and a shared name would mix two settings.
        for (int j = 0; j < i; ++j) EXPECT_NE(a, EngineSettings::Name(static_cast<EngineSetting>(j)));
    }
}
