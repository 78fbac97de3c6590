// The run director's performance governor: frame-rate readings over half-second
// intervals and their label, the warning after ten low readings, the quality level by
// device and its steps by the readings, and the low-performance mode with its cap.
//
// Frames are 1/64 s of game time; the time scale sets the real rate (a reading of
// 64 x scale), so that every reading is exact in binary and an interval is 32 frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/settings/EngineSettings.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/battle/BattleTestSupport.hpp"
#include "game/run/LevelManager.hpp"
#include "game/run/RunFixture.hpp"

using namespace Nocthar;
using engine::EngineSetting;
using engine::EngineSettings;

namespace {
constexpr float FRAME = 1.0f / 64.0f;

engine::DeviceProfile Android(int processors, int memory) {
    engine::DeviceProfile p;
    p.name = "test-android";
    p.processorCount = processors;
    p.systemMemorySize = memory;
    p.graphicsMemorySize = 1024;
    p.screenWidth = 1600;
    p.screenHeight = 720;
    return p;
}
}  // namespace

class PerformanceGovernorTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        run_test::PointAtTestFiles(dir);
        CrossSceneData::SetPlayMode("Normal");
        level.levelTime = 600;
        level.monsterSpawnTable.spawnRateKeyframes = {{0, 0}, {1, 0}};
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        director = engine::GameObject::Create("Director")->AddComponent<LevelManager>();
        director->levelBlueprints = {&level, &level};
        director->playerCharacter = player;
        director->entityManager = manager;
        director->statsManager = stats;
        label = engine::GameObject::Create("FPS", canvas->GetTransform())->AddComponent<engine::TextLabel>();
        director->fpsText = label;
    }

    void StartOn(int processors, int memory) {
        engine::DeviceInfo::UseProfile(Android(processors, memory));
        director->Init();
    }

    // Frames at a real rate of fps for the given seconds of game time.
    void Run(float fps, float seconds) {
        engine::Time::SetTimeScale(fps / 64.0f);
        for (int i = 0; i < static_cast<int>(seconds * 64); ++i) director->Step(FRAME);
    }

    // Frames of a device that makes `capacity` frames a second, held to the frame-rate
    // target in force as the frame limiter holds it.
    void RunDevice(float capacity, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 64); ++i) {
            const int target = EngineSettings::GetInt(EngineSetting::TargetFrameRate);
            engine::Time::SetTimeScale((target > 0 ? std::min(capacity, static_cast<float>(target)) : capacity) / 64.0f);
            director->Step(FRAME);
        }
    }

    // Lines that contain the text.
    int Count(const std::string& text) const {
        int n = 0;
        for (const engine::LogEntry& e : log.Entries()) n += e.text.find(text) != std::string::npos;
        return n;
    }
    double Setting(EngineSetting s) const { return EngineSettings::Get(s); }

    testing_support::TempDir dir;
    LevelManager* director = nullptr;
    engine::TextLabel* label = nullptr;
};

TEST_F(PerformanceGovernorTest, ReadingsAreTheMeanRateOfEachHalfSecond) {
    director->Init();
    EXPECT_EQ(director->CurrentFPS(), 0);
    struct Case {
        float fps;
        const char* text;
    };
    for (const Case c : {Case{60, "FPS: 60"}, Case{25, "FPS: 25"}, Case{64, "FPS: 64"}, Case{16, "FPS: 16"}}) {
        Run(c.fps, 0.5f);
        EXPECT_EQ(director->CurrentFPS(), c.fps);
        EXPECT_EQ(label->Text(), c.text);
    }
    // Until an interval is full the last reading stands.
    Run(30, 0.25f);
    EXPECT_EQ(director->CurrentFPS(), 16);
    Run(50, 0.25f);
    EXPECT_EQ(director->CurrentFPS(), 40);  // half the interval at 30, half at 50
}

TEST_F(PerformanceGovernorTest, TheLabelRoundsHalvesToEven) {
    director->Init();
    director->fpsUpdateInterval = 1;
    engine::Time::SetTimeScale(1);
    // Two frames: the second, of a whole second, ends the interval; the mean lies on a half.
    struct Case {
        float first;
        const char* text;
    };
    for (const Case c : {Case{0.5f, "FPS: 2"}, Case{0.25f, "FPS: 2"}, Case{0.125f, "FPS: 4"}, Case{1.0f / 64, "FPS: 32"}}) {
        director->Step(c.first);
        director->Step(1);
        EXPECT_EQ(label->Text(), c.text) << director->CurrentFPS();
    }
}

TEST_F(PerformanceGovernorTest, TenLowReadingsInARowGiveOneWarning) {
    director->Init();  // this machine: the meter only, with the low mark 30
    ASSERT_FALSE(engine::DeviceInfo::Facts().IsAndroid());
    EXPECT_EQ(director->lowFPSThreshold, 30);
    const std::string warning =
        "Low FPS detected: 16.0 FPS at time 5.0s. Monsters: 0, Player Level: 1, Quality Level: 0";
    Run(16, 4.5f);  // nine low readings
    EXPECT_EQ(director->LowFPSFrameCount(), 9);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Low FPS detected"));
    Run(16, 0.5f);  // the tenth, ending at 319/64 s of the clock (it has not advanced yet)
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, warning));
    EXPECT_EQ(director->LowFPSFrameCount(), 0);

    // A reading at the mark in between starts the count again.
    Run(16, 4.5f);
    Run(30, 0.5f);
    EXPECT_EQ(director->LowFPSFrameCount(), 0);
    Run(16, 4.5f);
    EXPECT_EQ(Count("Low FPS detected"), 1);
    Run(16, 0.5f);
    EXPECT_EQ(Count("Low FPS detected"), 2);
    // Without a label the meter still runs and warns.
    director->fpsText = nullptr;
    Run(16, 5);
    EXPECT_EQ(Count("Low FPS detected"), 3);
    // Nothing on this machine touches the engine's settings.
    EXPECT_TRUE(EngineSettings::WritesOf("qualityLevel").empty());
    EXPECT_TRUE(EngineSettings::WritesOf("targetFrameRate").empty());
}

TEST_F(PerformanceGovernorTest, AndroidStartPicksTheQualityByProcessorsAndMemory) {
    struct Case {
        int processors, memory, level;
        bool low;
    };
    for (const Case c : {Case{8, 4096, 2, false}, Case{8, 4095, 1, false}, Case{4, 2048, 1, false},
                         Case{4, 2047, 0, true}, Case{3, 8192, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.processors) + " processors, " + std::to_string(c.memory) + " MB");
        EngineSettings::Reset();
        log.Clear();
        // A director without its battle world: the governor starts before the run
        // finds that out.
        director = engine::GameObject::Create("Director")->AddComponent<LevelManager>();
        director->levelBlueprints = {&level, &level};
        StartOn(c.processors, c.memory);
        EXPECT_EQ(director->CurrentQualityLevel(), c.level);
        EXPECT_EQ(director->IsLowPerformanceMode(), c.low);
        EXPECT_EQ(director->lowFPSThreshold, 45);
        EXPECT_EQ(Setting(EngineSetting::QualityLevel), c.level);
        EXPECT_EQ(EngineSettings::WritesOf("applyExpensiveChanges").at(0).value, "true");
        EXPECT_EQ(Setting(EngineSetting::TargetFrameRate), 60);
        EXPECT_EQ(Setting(EngineSetting::VSyncCount), 0);
        EXPECT_EQ(Setting(EngineSetting::AsyncUploadBufferSize), 4);
        EXPECT_EQ(Setting(EngineSetting::AsyncUploadTimeSlice), 2);
        // The rendering table, by mode.
        EXPECT_EQ(Setting(EngineSetting::ShadowDistance), c.low ? 15 : 25);
        EXPECT_EQ(Setting(EngineSetting::ShadowResolution),
                  static_cast<int>(c.low ? engine::ShadowResolution::Low : engine::ShadowResolution::Medium));
        EXPECT_EQ(Setting(EngineSetting::GlobalTextureMipmapLimit), c.low ? 1 : 0);
        EXPECT_EQ(Setting(EngineSetting::AntiAliasing), c.low ? 0 : 2);
        EXPECT_FLOAT_EQ(static_cast<float>(Setting(EngineSetting::LodBias)), c.low ? 0.3f : 0.5f);
        EXPECT_EQ(Setting(EngineSetting::ParticleRaycastBudget), c.low ? 4 : 8);
        for (EngineSetting s : {EngineSetting::SoftParticles, EngineSetting::RealtimeReflectionProbes,
                                EngineSetting::BillboardsFaceCameraPosition})
            EXPECT_EQ(EngineSettings::GetBool(s), !c.low) << EngineSettings::Name(s);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Device optimization: Processors=" + std::to_string(c.processors) +
                                                             ", Memory=" + std::to_string(c.memory) +
                                                             "MB, Quality=" + std::to_string(c.level)));
        EXPECT_EQ(Count("Android FPS optimizations initialized"), 1);
    }
}

TEST_F(PerformanceGovernorTest, StartSettingsFollowTheSwitches) {
    director->enableVSync = true;
    director->enableMultithreadedRendering = false;
    director->androidTargetFPS = 90;
    StartOn(8, 8192);
    EXPECT_EQ(Setting(EngineSetting::VSyncCount), 1);
    EXPECT_EQ(Setting(EngineSetting::TargetFrameRate), 90);
    EXPECT_TRUE(EngineSettings::WritesOf("asyncUploadBufferSize").empty());

    // Switched off, Android gets the meter only.
    EngineSettings::Reset();
    auto* off = engine::GameObject::Create("Off")->AddComponent<LevelManager>();
    off->levelBlueprints = {&level, &level};
    off->enableAndroidOptimization = false;
    off->Init();
    engine::Time::SetTimeScale(0.25f);
    for (int i = 0; i < 64 * 10; ++i) off->Step(FRAME);
    EXPECT_TRUE(EngineSettings::Writes().empty());
    EXPECT_EQ(off->lowFPSThreshold, 30);
    EXPECT_EQ(off->CurrentFPS(), 16);
}

TEST_F(PerformanceGovernorTest, QualityStepsOnePerTwoSecondCheck) {
    StartOn(8, 8192);
    ASSERT_EQ(director->CurrentQualityLevel(), 2);
    const size_t writesBefore = EngineSettings::WritesOf("qualityLevel").size();
    Run(44, 2);  // the check at 2 s reads 44, below 45
    EXPECT_EQ(director->CurrentQualityLevel(), 1);
    EXPECT_EQ(Setting(EngineSetting::QualityLevel), 1);
    EXPECT_EQ(Count("Reduced quality to level 1 due to low FPS: 44"), 1);
    Run(56, 2);  // above 60 - 5
    EXPECT_EQ(director->CurrentQualityLevel(), 2);
    EXPECT_EQ(Count("Increased quality to level 2 due to good FPS: 56"), 1);
    const size_t writes = EngineSettings::WritesOf("qualityLevel").size();
    EXPECT_EQ(writes, writesBefore + 2);
    Run(50, 2);  // between the marks: nothing
    Run(60, 2);  // at level 2 already: nothing
    EXPECT_EQ(director->CurrentQualityLevel(), 2);
    EXPECT_EQ(EngineSettings::WritesOf("qualityLevel").size(), writes);
    // Down one step a check, to 0 and no further.
    Run(40, 8);
    EXPECT_EQ(director->CurrentQualityLevel(), 0);
    EXPECT_EQ(Count("Reduced quality to level 0 due to low FPS: 40"), 1);
    EXPECT_EQ(Count("Reduced quality"), 3);

    // Without dynamic quality the level stays.
    director->enableDynamicQuality = false;
    Run(64, 4);
    EXPECT_EQ(director->CurrentQualityLevel(), 0);
}

TEST_F(PerformanceGovernorTest, LowPerformanceModeCapsAtThirtyAndLeavesWhenTheDeviceKeepsUp) {
    StartOn(8, 8192);
    director->enableDynamicQuality = false;
    Run(40, 5);  // between 36 and 54: no change
    EXPECT_FALSE(director->IsLowPerformanceMode());
    Run(35, 5);  // below 0.8 x 45 at the 10 s check
    EXPECT_TRUE(director->IsLowPerformanceMode());
    EXPECT_EQ(Setting(EngineSetting::TargetFrameRate), 30);
    EXPECT_EQ(Setting(EngineSetting::ShadowDistance), 15);
    EXPECT_EQ(Count("Entering low performance mode - FPS target reduced to 30"), 1);

    // A device that cannot hold even the cap stays in the mode, which is applied again.
    Run(20, 5);
    EXPECT_TRUE(director->IsLowPerformanceMode());
    EXPECT_EQ(Count("Entering low performance mode - FPS target reduced to 30"), 2);
    // Readings at the cap: the device keeps up with it, so the mode ends.
    Run(30, 5);
    EXPECT_FALSE(director->IsLowPerformanceMode());
    EXPECT_EQ(Setting(EngineSetting::TargetFrameRate), 60);
    EXPECT_EQ(Setting(EngineSetting::ShadowDistance), 25);
    EXPECT_EQ(Count("Exiting low performance mode - FPS target restored"), 1);
    EXPECT_EQ(Count("Entering low performance mode"), 2);

    // In the mode, a reading of 55 restores the target of 60 too.
    Run(35, 5);
    ASSERT_TRUE(director->IsLowPerformanceMode());
    Run(55, 5);
    EXPECT_FALSE(director->IsLowPerformanceMode());
    EXPECT_EQ(Setting(EngineSetting::TargetFrameRate), 60);
    EXPECT_EQ(Count("Exiting low performance mode - FPS target restored"), 2);
}

TEST_F(PerformanceGovernorTest, ALowDeviceStartsInTheModeWithoutTheCap) {
    StartOn(2, 1024);
    director->enableDynamicQuality = false;
    ASSERT_TRUE(director->IsLowPerformanceMode());
    EXPECT_EQ(Setting(EngineSetting::TargetFrameRate), 60);
    // Uncapped, the mode is left against the target only: 40 keeps it, 56 ends it.
    Run(40, 5);
    EXPECT_TRUE(director->IsLowPerformanceMode());
    EXPECT_EQ(Count("low performance mode"), 0);
    Run(56, 5);
    EXPECT_FALSE(director->IsLowPerformanceMode());
    EXPECT_EQ(Count("Exiting low performance mode - FPS target restored"), 1);
}

TEST_F(PerformanceGovernorTest, ASlowDeviceThatRecoversGoesDownAndComesBack) {
    StartOn(4, 2048);  // level 1
    RunDevice(25, 10);
    EXPECT_EQ(director->CurrentQualityLevel(), 0);
    EXPECT_TRUE(director->IsLowPerformanceMode());
    EXPECT_EQ(Setting(EngineSetting::TargetFrameRate), 30);
    // The device recovers: capped at 30 it keeps up, so the cap goes, then quality rises.
    RunDevice(60, 10);
    EXPECT_FALSE(director->IsLowPerformanceMode());
    EXPECT_EQ(Setting(EngineSetting::TargetFrameRate), 60);
    RunDevice(60, 6);
    EXPECT_EQ(director->CurrentQualityLevel(), 2);
    EXPECT_EQ(Count("Exiting low performance mode - FPS target restored"), 1);
}

TEST_F(PerformanceGovernorTest, FramesWithoutGameTimeAreNoReading) {
    StartOn(8, 8192);
    Run(60, 1);
    ASSERT_EQ(director->CurrentFPS(), 60);
    const size_t writes = EngineSettings::Writes().size();
    // Paused for a minute, across interval ends and checks: no reading, no change.
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 3600; ++i) {
        director->Step(0);
        ASSERT_FALSE(std::isnan(director->CurrentFPS()));
    }
    EXPECT_EQ(director->CurrentFPS(), 60);
    // The first reading after the pause is a number again.
    Run(60, 0.5f);
    EXPECT_EQ(director->CurrentFPS(), 60);
    EXPECT_EQ(label->Text(), "FPS: 60");
    Run(60, 1);
    EXPECT_EQ(director->LowFPSFrameCount(), 0);
    EXPECT_EQ(director->CurrentQualityLevel(), 2);
    EXPECT_EQ(EngineSettings::Writes().size(), writes);
    EXPECT_EQ(Count("NaN"), 0);
}

TEST_F(PerformanceGovernorTest, NumbersInTheLinesFollowTheSelectedCulture) {
    engine::LocalizationSettings::InitializationOperation();
    director->GetGameObject()->SetActive(false);  // this frame is the localization's only
    Frame();
    director->GetGameObject()->SetActive(true);
    ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale("de"));
    StartOn(8, 8192);
    Run(44.5f, 2);
    EXPECT_EQ(Count("Reduced quality to level 1 due to low FPS: 44,5"), 1);
    EXPECT_EQ(label->Text(), "FPS: 44");  // 44.5 to the even neighbour
    Run(16, 3);  // the tenth low reading in a row, after the step to 0 at 4 s
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Low FPS detected: 16,0 FPS at time 5,0s. Monsters: 0, Player Level: 1, Quality Level: 0"));
}

TEST_F(PerformanceGovernorTest, ContentSetsThePublicSettings) {
    const auto made = engine::Template::FromJson(
        R"({"type": "Template", "root": {"name": "Director", "components": [{"type": "LevelManager",
            "fpsText": "#FPS", "fpsUpdateInterval": 0.25, "lowFPSThreshold": 20, "enableAndroidOptimization": false,
            "androidTargetFPS": 90, "androidLowFPSThreshold": 50, "qualityAdjustmentInterval": 3,
            "enableDynamicQuality": false, "enableVSync": true, "enableMultithreadedRendering": false,
            "maxMonstersOnScreen": 150}],
          "children": [{"name": "FPS", "components": [{"type": "TextLabel"}]}]}})");
    ASSERT_TRUE(made);
    auto* d = engine::Instantiate(*made)->GetComponent<LevelManager>();
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->fpsText, nullptr);
    EXPECT_EQ(d->fpsUpdateInterval, 0.25f);
    EXPECT_EQ(d->lowFPSThreshold, 20);
    EXPECT_FALSE(d->enableAndroidOptimization);
    EXPECT_EQ(d->androidTargetFPS, 90);
    EXPECT_EQ(d->androidLowFPSThreshold, 50);
    EXPECT_EQ(d->qualityAdjustmentInterval, 3);
    EXPECT_FALSE(d->enableDynamicQuality);
    EXPECT_TRUE(d->enableVSync);
    EXPECT_FALSE(d->enableMultithreadedRendering);
    EXPECT_EQ(d->maxMonstersOnScreen, 150);
    // And the defaults of a director made in code.
    auto* plain = engine::GameObject::Create("Plain")->AddComponent<LevelManager>();
    EXPECT_EQ(plain->fpsText, nullptr);
    EXPECT_EQ(plain->fpsUpdateInterval, 0.5f);
    EXPECT_EQ(plain->lowFPSThreshold, 30);
    EXPECT_TRUE(plain->enableAndroidOptimization);
    EXPECT_EQ(plain->androidTargetFPS, 60);
    EXPECT_EQ(plain->androidLowFPSThreshold, 45);
    EXPECT_EQ(plain->qualityAdjustmentInterval, 2);
    EXPECT_TRUE(plain->enableDynamicQuality);
    EXPECT_FALSE(plain->enableVSync);
    EXPECT_TRUE(plain->enableMultithreadedRendering);
    EXPECT_EQ(plain->CurrentFPS(), 0);
    EXPECT_EQ(plain->CurrentQualityLevel(), 0);
    EXPECT_FALSE(plain->IsLowPerformanceMode());
}
