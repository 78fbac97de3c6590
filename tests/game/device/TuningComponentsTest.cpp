/*
 * Checks the components that tune engine settings, garbage collection and object pools to the
 * device. A test picks a device profile, places a component that applies its settings on waking,
 * and then runs frames to reach the timed checks. Results are read from shared state: the engine
 * settings and their list of writes, the memory counters, the log, and pools that count the calls
 * made on them. Because that state is shared, loops over several devices reset the application
 * before each case, and the profile must be chosen before the component is placed.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSettings.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/input/Input.hpp"
#include "engine/settings/EngineSettings.hpp"
#include "engine/settings/Memory.hpp"
#include "game/device/AndroidPerformanceOptimizer.hpp"
#include "game/device/EngineSettingsOptimizer.hpp"
#include "game/device/ObjectPoolOptimizer.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using namespace Nocthar;

namespace {

// Memory figures are in megabytes. The screen is the same for all these profiles, so only
// processor count and memory set them apart.
DeviceProfile Android(int cpu, int ramMb, int vramMb) {
    DeviceProfile p;
    p.name = "test-android";
    p.processorCount = cpu;
    p.systemMemorySize = ramMb;
    p.graphicsMemorySize = vramMb;
    p.screenWidth = 2400;
    p.screenHeight = 1080;
    return p;
}

template <class T>
T* Place(std::function<void(T&)> setup = {}) {
    // The component is added to an inactive object and setup runs before activation, so switches
    // changed in setup are already in force when the component wakes and writes its settings.
    GameObject* go = GameObject::Create(typeid(T).name());
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    if (setup) setup(*c);
    go->SetActive(true);
    return c;
}

double Setting(EngineSetting s) { return EngineSettings::Get(s); }

// A pool of plain objects that counts what is asked of it.
class CountingPool : public ObjectPool {
public:
    // Counts the objects lying in the pool; those handed out by Get are not included until they
    // come back.
    int Count() const override { return static_cast<int>(held.size()); }
    // Destroys the held objects only. Objects still handed out are not touched, as the pool keeps
    // no record of them.
    void Clear() override {
        ++clears;
        for (GameObject* g : held) Destroy(g);
        held.clear();
    }
    // Hands out the object returned last and makes a new one only when nothing is held. So created
    // rises with gets only while no object has come back, which the pre-warming test relies on.
    GameObject* Get() override {
        ++gets;
        if (held.empty()) {
            ++created;
            return GameObject::Create("pooled");
        }
        GameObject* g = held.back();
        held.pop_back();
        return g;
    }
    void Return(GameObject* obj) override {
        ++returns;
        held.push_back(obj);
    }
    // Records the request even when nothing has to go, so a test can tell a pool that was asked
    // from one that was left alone. Objects go from the back until maxSize remain.
    void Shrink(int maxSize) override {
        shrinks.push_back(maxSize);
        while (static_cast<int>(held.size()) > maxSize) {
            Destroy(held.back());
            held.pop_back();
        }
    }
    // Adds objects behind the counters: gets, created and returns stay at zero, so later checks
    // see only what the optimizer did.
    void Fill(int n) {
        for (int i = 0; i < n; ++i) held.push_back(GameObject::Create("pooled"));
    }

    std::vector<GameObject*> held;
    int gets = 0, returns = 0, clears = 0, created = 0;
    std::vector<int> shrinks;
};

// The name is what the optimizer prints when it drops a pool. Its list refers to the template by
// pointer, so the test must hold on to the returned owner while the pool is registered.
std::unique_ptr<Template> NamedTemplate(const std::string& name) {
    auto t = std::make_unique<Template>();
    t->SetIdentity("templates/" + name + ".json", name);
    return t;
}

}  // namespace

class TuningComponentsTest : public testing_support::EngineTest {};

TEST_F(TuningComponentsTest, DeviceTestSeparatesLowEndDevices) {
    struct Case {
        int cpu, ram, vram;
        bool lowEnd;
    };
    // The first case sits exactly on the limits of 4 processors, 2048 MB and 1024 MB and still
    // passes. The next three each fall one short in a single figure, and that alone makes the
    // device low-end.
    for (const Case c : {Case{4, 2048, 1024, false}, {3, 2048, 1024, true}, {4, 2048, 1023, true}, {4, 2047, 1024, true},
                         {8, 8192, 2048, false}}) {
        Application::Reset();
        DeviceInfo::UseProfile(Android(c.cpu, c.ram, c.vram));
        auto* o = Place<AndroidPerformanceOptimizer>();
        EXPECT_EQ(o->isLowEndDevice, c.lowEnd) << c.cpu << " " << c.ram << " " << c.vram;
        const std::string line = "Device Performance: CPU=" + std::to_string(c.cpu) + ", RAM=" + std::to_string(c.ram) +
                                 "MB, VRAM=" + std::to_string(c.vram) + "MB, LowEnd=" + (c.lowEnd ? "True" : "False");
        EXPECT_TRUE(log.Contains(LogLevel::Info, line)) << line;
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Android performance optimizations initialized"));
    }
}

TEST_F(TuningComponentsTest, StartUpSettingsFollowTheDeviceClass) {
    struct Expect {
        EngineSetting setting;
        double lowEnd, other;
    };
    // Expected value per setting, for a low-end device and for the other class. Equal columns mark
    // settings that do not depend on the class.
    const Expect table[] = {
        {EngineSetting::TargetFrameRate, 60, 60},
        {EngineSetting::VSyncCount, 0, 0},
        {EngineSetting::AsyncUploadBufferSize, 4, 4},
        {EngineSetting::AsyncUploadTimeSlice, 2, 2},
        {EngineSetting::ShadowDistance, 10, 20},
        {EngineSetting::ShadowResolution, 0, 1},
        {EngineSetting::ShadowCascades, 0, 2},
        {EngineSetting::ShadowProjection, 0, 1},
        {EngineSetting::GlobalTextureMipmapLimit, 1, 0},
        {EngineSetting::ParticleRaycastBudget, 4, 8},
        {EngineSetting::SoftParticles, 0, 1},
        {EngineSetting::LodBias, 0.3, 0.5},
        {EngineSetting::MaximumLodLevel, 0, 1},
        {EngineSetting::AntiAliasing, 0, 2},
        {EngineSetting::RealtimeReflectionProbes, 0, 1},
        {EngineSetting::BillboardsFaceCameraPosition, 0, 1},
        {EngineSetting::ResolutionScalingFixedDpiFactor, 0.8, 1.0},
        {EngineSetting::StreamingMipmapsActive, 1, 1},
        {EngineSetting::StreamingMipmapsMaxLevelReduction, 2, 1},
        {EngineSetting::StreamingMipmapsMaxFileIoRequests, 2, 4},
    };
    // Both classes run through the same table; the reset keeps the second pass from succeeding on
    // values left by the first.
    for (const bool low : {true, false}) {
        Application::Reset();
        DeviceInfo::UseProfile(low ? Android(2, 1024, 256) : Android(8, 8192, 2048));
        Place<AndroidPerformanceOptimizer>();
        for (const Expect& e : table)
            EXPECT_DOUBLE_EQ(Setting(e.setting), low ? e.lowEnd : e.other) << EngineSettings::Name(e.setting) << " low " << low;
        EXPECT_EQ(AudioSettings::GetConfiguration().sampleRate, low ? 22050 : 44100);
        EXPECT_EQ(AudioSettings::GetConfiguration().speakerMode, SpeakerMode::Stereo);
        // Compared with a default configuration, to show that changing the sample rate does not
        // disturb the buffer size.
        EXPECT_EQ(AudioSettings::GetConfiguration().dspBufferSize, AudioConfiguration{}.dspBufferSize) << "buffer unchanged";
    }
}

TEST_F(TuningComponentsTest, SwitchedOffGroupsAndOtherPlatformsWriteNothing) {
    Place<AndroidPerformanceOptimizer>();  // this machine is no Android device
    Place<EngineSettingsOptimizer>();
    EXPECT_TRUE(EngineSettings::Writes().empty());

    DeviceInfo::UseProfile(Android(8, 8192, 2048));
    // Now the platform does match, so the main switch alone must keep the list of writes empty.
    Place<AndroidPerformanceOptimizer>([](AndroidPerformanceOptimizer& o) { o.enableOptimization = false; });
    Place<EngineSettingsOptimizer>([](EngineSettingsOptimizer& o) { o.enableSettingsOptimization = false; });
    EXPECT_TRUE(EngineSettings::Writes().empty());

    Place<AndroidPerformanceOptimizer>([](AndroidPerformanceOptimizer& o) {
        // Here the main switch stays on and only the groups are off, so each group has to check
        // its own switch.
        o.optimizeShadows = o.optimizeTextures = o.optimizeParticles = o.optimizeLOD = false;
        o.enableMultithreadedRendering = false;
    });
    for (const char* name : {"shadowDistance", "shadowResolution", "globalTextureMipmapLimit", "particleRaycastBudget",
                             "softParticles", "lodBias", "maximumLodLevel", "asyncUploadBufferSize"})
        EXPECT_TRUE(EngineSettings::WritesOf(name).empty()) << name;
    // The count of exactly one also confirms that the optimizers placed earlier in this test did
    // not write it.
    EXPECT_EQ(EngineSettings::WritesOf("antiAliasing").size(), 1u) << "always written";
}

TEST_F(TuningComponentsTest, MonitorStepsQualityByTheFrameRate) {
    struct Case {
        double fps;
        const char* line;  // null: nothing happens
    };
    // The three rates cover both reactions and the band between them: 41 steps down, 55 steps up,
    // and 50 leaves everything as it is.
    for (const Case c : {Case{41, "Applying aggressive optimizations due to low FPS"},
                         {55, "Increasing quality due to good performance"},
                         {50, nullptr}}) {
        Application::Reset();
        DeviceInfo::UseProfile(Android(8, 8192, 2048));
        Place<AndroidPerformanceOptimizer>();
        // Start-up has already written settings and logged lines. Both records are emptied so that
        // what follows comes from the monitor alone.
        EngineSettings::ClearWrites();
        log.Clear();
        // One frame short of five seconds: at 41 fps this is 204 frames, or about 4.98 s. The
        // three frames added below reach 207, about 5.05 s, which passes the check once despite
        // rounding in the frame time.
        const int framesToFive = static_cast<int>(5 * c.fps) - 1;
        Frames(framesToFive, 1.0 / c.fps);
        EXPECT_TRUE(EngineSettings::Writes().empty()) << "nothing before 5 s, " << c.fps;
        Frames(3, 1.0 / c.fps);
        if (c.line) {
            EXPECT_EQ(log.Count(c.line), 1) << c.fps;
            EXPECT_FALSE(EngineSettings::Writes().empty());
        } else {
            EXPECT_TRUE(EngineSettings::Writes().empty()) << c.fps;
            EXPECT_TRUE(log.Entries().empty());
        }
    }
    // A low-end device never steps up.
    Application::Reset();
    DeviceInfo::UseProfile(Android(2, 1024, 256));
    Place<AndroidPerformanceOptimizer>();
    // Six seconds at 64 fps, so the five-second check has passed at a rate that raises quality on
    // the stronger device.
    Frames(6 * 64);
    EXPECT_EQ(log.Count("Increasing quality due to good performance"), 0);
}

TEST_F(TuningComponentsTest, RepeatedStepsStopAtTheirLimits) {
    DeviceInfo::UseProfile(Android(8, 8192, 2048));
    Place<AndroidPerformanceOptimizer>();
    // 3000 frames make 100 s, or twenty checks. The ten extra frames make up for rounding, since
    // 1/30 has no exact binary form, and are far too few for another check.
    Frames(20 * 5 * 30 + 10, 1.0 / 30);  // twenty 5-second checks at 30 fps
    EXPECT_EQ(log.Count("Applying aggressive optimizations due to low FPS"), 20);
    // The start values were 20, 0, 8 and 2. Twenty steps would carry them far past these figures,
    // so the values read here are the limits.
    EXPECT_DOUBLE_EQ(Setting(EngineSetting::ShadowDistance), 5);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::GlobalTextureMipmapLimit), 2);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::ParticleRaycastBudget), 2);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::AntiAliasing), 0);

    // Frames without a step length run at 1/64 s, so this is again 100 s and twenty checks. The
    // time left over from both runs is about 0.5 s, too little for a further one.
    Frames(20 * 5 * 64 + 10);  // twenty checks at 64 fps
    EXPECT_EQ(log.Count("Increasing quality due to good performance"), 20);
    // The upper limits lie above the start-up values for this device: shadow distance ends at 25
    // instead of 20, and the particle budget at 12 instead of 8.
    EXPECT_NEAR(Setting(EngineSetting::ShadowDistance), 25, 1e-5);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::GlobalTextureMipmapLimit), 0);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::ParticleRaycastBudget), 12);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::AntiAliasing), 2);
}

TEST_F(TuningComponentsTest, GarbageIsCollectedEveryInterval) {
    DeviceInfo::UseProfile(Android(8, 8192, 2048));
    auto* o = Place<AndroidPerformanceOptimizer>([](AndroidPerformanceOptimizer& a) { a.gcInterval = 2; });
    // 127 frames of 1/64 s are just under the two-second interval; the next frame makes it exactly
    // 2 s.
    Frames(64 * 2 - 1);
    EXPECT_EQ(Memory::CollectCount(), 0);
    Frame();  // 2 s of updates
    EXPECT_EQ(Memory::CollectCount(), 1);
    EXPECT_EQ(o->gcTimer, 0.0f);
    Frames(64 * 2);
    EXPECT_EQ(Memory::CollectCount(), 2);
    // A forced collection counts twice, taking the total from 2 to 4, while a timed one counts
    // once.
    o->ForceGarbageCollection();
    EXPECT_EQ(Memory::CollectCount(), 4);
    EXPECT_EQ(o->GetPerformanceStatus(), "FPS: 64.0, Target: 60, LowEnd: False");
    o->ResetOptimizations();
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::QualityLevel), 1);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::TargetFrameRate), 60);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::VSyncCount), 0);
}

TEST_F(TuningComponentsTest, EngineSettingsForAndroid) {
    DeviceInfo::UseProfile(Android(8, 8192, 2048));
    // Switched off beforehand, so finding it on later proves that the optimizer set it.
    Input::SetSimulateMouseWithTouches(false);
    auto* o = Place<EngineSettingsOptimizer>();
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::MaximumDeltaTime(), 0.1f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Input::SimulateMouseWithTouches());
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::TargetFrameRate), 60);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::SolverIterations), 6);
    EXPECT_FALSE(EngineSettings::GetBool(EngineSetting::QueriesHitTriggers));
    EXPECT_FALSE(EngineSettings::GetBool(EngineSetting::AutoSyncTransforms));
    // This component picks the lower rate even for a strong device, where the performance
    // optimizer picks 44100. Both write the same audio configuration.
    EXPECT_EQ(AudioSettings::GetConfiguration().sampleRate, 22050);
    EXPECT_EQ(AudioSettings::GetConfiguration().dspBufferSize, 256);
    EXPECT_EQ(AudioSettings::DspBufferCount(), 4);
    // The audio group in its order: the whole configuration, the rate, the buffer.
    std::vector<std::string> audio;
    // Writes are listed in the order they were made, so picking out the audio names keeps their
    // sequence for the comparison.
    for (const auto& w : EngineSettings::Writes())
        if (w.name == "audioConfiguration" || w.name == "outputSampleRate" || w.name == "dspBufferSize") audio.push_back(w.name);
    EXPECT_EQ(audio, (std::vector<std::string>{"audioConfiguration", "outputSampleRate", "dspBufferSize"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Engine settings optimized for Android"));
    EXPECT_EQ(o->GetOptimizationStatus(), "Physics: True, Audio: True, Input: True, Time: True");

    // Not a full return to the state before: the frame rate goes to -1 and the sample rate to
    // 44100, but the audio buffer keeps the 256 set at start-up.
    o->ResetOptimizations();
    EXPECT_FLOAT_EQ(Time::MaximumDeltaTime(), 0.33f);
    EXPECT_EQ(EngineSettings::GetInt(EngineSetting::TargetFrameRate), -1);
    EXPECT_EQ(AudioSettings::GetConfiguration().sampleRate, 44100);
    EXPECT_EQ(AudioSettings::GetConfiguration().dspBufferSize, 256) << "the buffer stays";

    auto* partial = Place<EngineSettingsOptimizer>([](EngineSettingsOptimizer& e) { e.optimizeAudio = e.optimizeTime = false; });
    EXPECT_EQ(partial->GetOptimizationStatus(), "Physics: True, Audio: False, Input: True, Time: False");
}

TEST_F(TuningComponentsTest, PoolsArePreWarmedOnceAndKeepTheirObjects) {
    auto* o = Place<ObjectPoolOptimizer>();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Object pool optimizer initialized"));
    const auto bolt = NamedTemplate("bolt");
    auto first = std::make_shared<CountingPool>();
    auto second = std::make_shared<CountingPool>();
    o->RegisterPool(bolt.get(), first);
    o->RegisterPool(bolt.get(), second);
    EXPECT_EQ(first->gets, 10);
    // Ten objects were made for ten requests, so they were all taken before the first was given
    // back. Returning each at once would have reused a single object.
    EXPECT_EQ(first->created, 10);
    EXPECT_EQ(first->Count(), 10) << "every object taken is given back, none left outside the pool";
    EXPECT_EQ(first->clears, 0);
    EXPECT_EQ(second->gets, 0) << "a template registered twice keeps its first pool";
    ASSERT_EQ(o->managedPools.size(), 1u);
    // The list holds a weak reference, so registering a pool does not keep it alive; its owner has
    // to.
    EXPECT_EQ(o->managedPools[0].second.lock(), first);
    EXPECT_EQ(o->GetPoolStatistics(), "Pools: 1, Total Objects: 10");

    const auto coin = NamedTemplate("coin");
    auto cold = std::make_shared<CountingPool>();
    Place<ObjectPoolOptimizer>([](ObjectPoolOptimizer& p) { p.enablePreWarming = false; })->RegisterPool(coin.get(), cold);
    EXPECT_EQ(cold->gets, 0);
}

TEST_F(TuningComponentsTest, EmptyPoolsAreDroppedOnTheSchedule) {
    auto* o = Place<ObjectPoolOptimizer>([](ObjectPoolOptimizer& p) {
        p.enablePreWarming = false;
        p.cleanupInterval = 2;
    });
    const auto bolt = NamedTemplate("bolt"), coin = NamedTemplate("coin"), gem = NamedTemplate("gem");
    auto empty = std::make_shared<CountingPool>();
    auto full = std::make_shared<CountingPool>();
    full->Fill(3);
    auto gone = std::make_shared<CountingPool>();
    // Three pools for the three outcomes: an empty one to be dropped, a filled one to be kept, and
    // one whose owner lets go of it.
    o->RegisterPool(bolt.get(), empty);
    o->RegisterPool(coin.get(), full);
    o->RegisterPool(gem.get(), gone);
    gone.reset();  // its owner dropped it: skipped by every step
    // The expired pool still counts as an entry but adds no objects, so the total of 3 comes from
    // the filled one.
    EXPECT_EQ(o->GetPoolStatistics(), "Pools: 3, Total Objects: 3");
    // 127 frames, just under the two-second interval; the single frame after the check completes
    // it.
    Frames(2 * 64 - 1);
    EXPECT_EQ(o->managedPools.size(), 3u);
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Removed unused pool for: bolt"));
    ASSERT_EQ(o->managedPools.size(), 2u);
    EXPECT_EQ(o->managedPools[0].first, coin.get());
    EXPECT_EQ(o->managedPools[1].first, gem.get());
    // Emptied by hand, so the next scheduled check two seconds later finds it unused and drops it
    // too.
    full->Clear();
    Frames(2 * 64);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Removed unused pool for: coin"));
    // What remains is the entry for gem, whose pool is gone: the cleanup passes over it and does
    // not remove it.
    EXPECT_EQ(o->managedPools.size(), 1u);

    o->enablePoolShrinking = false;
    auto later = std::make_shared<CountingPool>();
    o->RegisterPool(bolt.get(), later);
    // Four seconds cover two intervals, yet the new empty pool stays because shrinking is off.
    // With the gem entry that makes two.
    Frames(4 * 64);
    EXPECT_EQ(o->managedPools.size(), 2u);
}

TEST_F(TuningComponentsTest, HighMemoryUseShrinksPoolsAndFreesData) {
    DeviceInfo::UseProfile(Android(8, 6144, 2048));
    auto* o = Place<ObjectPoolOptimizer>([](ObjectPoolOptimizer& p) { p.enablePreWarming = false; });
    const auto bolt = NamedTemplate("bolt"), coin = NamedTemplate("coin");
    auto big = std::make_shared<CountingPool>();
    big->Fill(150);
    auto small = std::make_shared<CountingPool>();
    small->Fill(5);
    o->RegisterPool(bolt.get(), big);
    o->RegisterPool(coin.get(), small);

    // The shift by 20 turns megabytes into bytes. 3072 of the device's 6144 MB is half, which is
    // not enough to set off the optimizations.
    Memory::SimulateHeapBytesInUse(3072ll << 20);  // a share of 0.5
    // The check falls on frame 1920 and restarts the timer; the one further frame leaves exactly
    // 1/64 on it.
    Frames(30 * 64 + 1);
    EXPECT_EQ(o->cleanupTimer, 1.0f / 64) << "checked at 30 s and started again";
    EXPECT_EQ(Memory::CollectCount(), 0);
    EXPECT_TRUE(big->shrinks.empty());

    Memory::SimulateHeapBytesInUse(5632ll << 20);  // about 0.917
    // The timer already holds one frame, so the next check comes after 1919 of these 1920 frames.
    // It runs once, with a share of 5632 / 6144 = 91.7%.
    Frames(30 * 64);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "High memory usage detected: 91.7%, applying optimizations"));
    EXPECT_EQ(Memory::CollectCount(), 1);
    EXPECT_EQ(Memory::UnloadCount(), 1);
    // The pool of 150 is cut to 100. The pool of 5 is under that size and is not even asked to
    // shrink.
    EXPECT_EQ(big->shrinks, (std::vector<int>{100}));
    EXPECT_EQ(big->Count(), 100);
    EXPECT_TRUE(small->shrinks.empty());

    // Unlike the memory check, this empties both pools whatever their size and collects once more.
    o->ForceCleanup();
    EXPECT_EQ(big->clears, 1);
    EXPECT_EQ(small->clears, 1);
    EXPECT_EQ(Memory::CollectCount(), 2);
}

TEST_F(TuningComponentsTest, ADeviceWithoutMemoryFiguresIsNotCheckedAgainstIt) {
    // With zero memory reported there is nothing to divide by, so a share of use cannot be worked
    // out.
    DeviceInfo::UseProfile(Android(8, 0, 0));
    auto* o = Place<ObjectPoolOptimizer>([](ObjectPoolOptimizer& p) { p.enablePreWarming = false; });
    Memory::SimulateHeapBytesInUse(1 << 20);
    // 31 s of frames: the timer restarts at 30 s and then runs for one more second. Steps of 1/64
    // add up exactly, which allows the comparison with 1.0 below.
    Frames(31 * 64);
    EXPECT_EQ(Memory::CollectCount(), 0) << "no share to compare, no optimizations";
    EXPECT_EQ(o->cleanupTimer, 1.0f) << "the clock still runs";
}
