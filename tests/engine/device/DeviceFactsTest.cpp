/*
 * Checks the device facts the engine reports, both those read from the running machine and those
 * taken from JSON profiles in the devices folder of the content root. Selecting a profile switches
 * what DeviceInfo::Facts returns and, headless, resizes the screen too; UseSystem or
 * Application::Reset goes back to the machine. The DRM folder and the content root are static
 * settings shared by the whole process, so tests that need made-up cards or profiles point them at
 * a temporary folder and the fixture sets them again afterwards.
 */
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Screen.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/device/SystemDeviceFacts.hpp"
#include "support/EngineTest.hpp"
#include "support/TempDir.hpp"

using namespace engine;

class DeviceFactsTest : public testing_support::EngineTest {
protected:
    // gtest runs this even when an ASSERT has ended the test early, so a temporary folder can't
    // stay set as a root for the next test.
    void TearDown() override {
        SystemDeviceFacts::SetDrmRoot("");
        AssetDatabase::SetContentRoot(NOCTHAR_CONTENT_DIR);
        EngineTest::TearDown();
    }
};

TEST_F(DeviceFactsTest, ThisMachineReportsWhatTheSystemSays) {
    const DeviceFacts& f = DeviceInfo::Facts();
    EXPECT_FALSE(DeviceInfo::IsSimulated());
    EXPECT_FALSE(f.IsAndroid());
    EXPECT_EQ(f.ProcessorCount(), SDL_GetCPUCount());
    EXPECT_GT(f.ProcessorCount(), 0);
    EXPECT_EQ(f.SystemMemorySize(), SDL_GetSystemRAM());
    EXPECT_GT(f.SystemMemorySize(), 0);
    EXPECT_EQ(f.ScreenWidth(), Screen::Width());
    EXPECT_EQ(f.ScreenHeight(), Screen::Height());
    // Without a profile there is no notch: the safe area is the whole screen.
    EXPECT_EQ(f.SafeArea(), (ScreenRect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}));
}

TEST_F(DeviceFactsTest, GraphicsMemoryIsTheLargestCardsVideoMemory) {
    testing_support::TempDir dir;
    namespace fs = std::filesystem;
    // Lays out one card the way the kernel does on Linux: a folder per card, with the byte count
    // as a line of text in device/mem_info_vram_total.
    auto card = [&](const std::string& name, const std::string& bytes) {
        fs::create_directories(fs::path(dir.Path()) / name / "device");
        std::ofstream(fs::path(dir.Path()) / name / "device" / "mem_info_vram_total") << bytes << "\n";
    };
    // The object exists before the root is set, and cards are added after its first answer. The
    // size must therefore be read again on each call; a kept value would still say 0 at the end.
    SystemDeviceFacts facts;
    SystemDeviceFacts::SetDrmRoot(dir.Path());
    EXPECT_EQ(facts.GraphicsMemorySize(), 0) << "no card";
    card("card0", "536870912");   // 512 MB
    card("card1", "4294967296");  // 4096 MB
    card("card2", "garbage");
    fs::create_directories(fs::path(dir.Path()) / "card3-HDMI-A-1");  // a connector, no memory file
    // The largest card wins, not the sum or the last: 4294967296 / 1048576 = 4096 MB. That byte
    // count is 2^32, one more than 32 bits can hold. The unreadable number and the connector
    // without a memory file must not spoil the result.
    EXPECT_EQ(facts.GraphicsMemorySize(), 4096);
}

TEST_F(DeviceFactsTest, TheContentProfilesLoad) {
    struct Case {
        const char* name;
        int processors, memory, graphics, width, height;
        ScreenRect safe;
    };
    // The safe area is given by its edges, not by a size: 2260 on a screen 2340 wide leaves a
    // margin of 80 on the right, like the 80 on the left.
    const Case cases[] = {
        {"android-low", 4, 2048, 512, 1600, 720, {0, 0, 1600, 720}},
        {"android-mid", 8, 4095, 1024, 2340, 1080, {80, 0, 2260, 1080}},
        {"android-high", 8, 8192, 2048, 2400, 1080, {100, 40, 2300, 1040}},
    };
    // The profiles follow one another with no return to the system between them, so each selection
    // must fully replace the one before.
    for (const Case& c : cases) {
        ASSERT_TRUE(DeviceInfo::SelectProfile(c.name)) << c.name;
        const DeviceFacts& f = DeviceInfo::Facts();
        EXPECT_TRUE(DeviceInfo::IsSimulated());
        EXPECT_EQ(f.Name(), c.name);
        EXPECT_TRUE(f.IsAndroid()) << c.name;
        EXPECT_EQ(f.ProcessorCount(), c.processors) << c.name;
        EXPECT_EQ(f.SystemMemorySize(), c.memory) << c.name;
        EXPECT_EQ(f.GraphicsMemorySize(), c.graphics) << c.name;
        // Headless, the screen takes the profile's size.
        EXPECT_EQ(Screen::Width(), c.width) << c.name;
        EXPECT_EQ(Screen::Height(), c.height) << c.name;
        EXPECT_EQ(f.ScreenWidth(), c.width) << c.name;
        EXPECT_EQ(f.SafeArea(), c.safe) << c.name;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Device profile android-high: Android, 8 processors, 8192 MB memory, 2048 MB graphics memory, "
                             "screen 2400x1080"));
    DeviceInfo::UseSystem();
    EXPECT_FALSE(DeviceInfo::Facts().IsAndroid());
}

TEST_F(DeviceFactsTest, TheNotchScalesWithTheScreen) {
    ASSERT_TRUE(DeviceInfo::SelectProfile("android-high"));
    Screen::SetSize(1200, 540);  // a window of half the size
    // The edges keep their proportion to the profile's 2400x1080: 100, 40, 2300 and 1040 are
    // halved to 50, 20, 1150 and 520.
    EXPECT_EQ(DeviceInfo::Facts().SafeArea(), (ScreenRect{50, 20, 1150, 520}));
}

TEST_F(DeviceFactsTest, ResetReturnsToThisMachine) {
    ASSERT_TRUE(DeviceInfo::SelectProfile("android-low"));
    Application::Reset();
    EXPECT_FALSE(DeviceInfo::IsSimulated());
    EXPECT_FALSE(DeviceInfo::Facts().IsAndroid());
}

TEST_F(DeviceFactsTest, BadNamesAndBrokenProfilesAreRefused) {
    testing_support::TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(dir.Path()) / "devices");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(fs::path(dir.Path()) / "devices" / (name + ".json")) << text;
    };
    write("not-json", "{");
    write("wrong-type", R"({"type": "Sprite", "processorCount": 4, "systemMemorySize": 1, "graphicsMemorySize": 1,
        "screenWidth": 10, "screenHeight": 10})");
    write("no-cpu", R"({"type": "DeviceProfile", "systemMemorySize": 1, "graphicsMemorySize": 1, "screenWidth": 10,
        "screenHeight": 10})");
    write("bad-platform", R"({"type": "DeviceProfile", "platform": "iOS", "processorCount": 4, "systemMemorySize": 1,
        "graphicsMemorySize": 1, "screenWidth": 10, "screenHeight": 10})");
    // The margins 6 + 4 use up the whole width of 10, so an area of zero width already counts as
    // no screen.
    write("no-screen-left", R"({"type": "DeviceProfile", "processorCount": 4, "systemMemorySize": 1,
        "graphicsMemorySize": 1, "screenWidth": 10, "screenHeight": 10, "safeArea": {"left": 6, "right": 4}})");
    // A count of 4.5 must be refused, not cut down to 4.
    write("fraction", R"({"type": "DeviceProfile", "processorCount": 4.5, "systemMemorySize": 1,
        "graphicsMemorySize": 1, "screenWidth": 10, "screenHeight": 10})");
    // This one is valid. It is used twice: reached through a path it must be refused, and by its
    // plain name it must load.
    write("zero-memory", R"({"type": "DeviceProfile", "processorCount": 2, "systemMemorySize": 0,
        "graphicsMemorySize": 0, "screenWidth": 10, "screenHeight": 20})");
    AssetDatabase::SetContentRoot(dir.Path());
    // "../devices/zero-memory" leads to a file that exists and would load, so only a check of the
    // name itself can refuse it.
    for (const char* name : {"missing", "not-json", "wrong-type", "no-cpu", "bad-platform", "no-screen-left", "fraction",
                             "../devices/zero-memory", "/etc/passwd", "", "a b"}) {
        EXPECT_FALSE(DeviceInfo::SelectProfile(name)) << name;
        // A refused selection must leave the system's facts in use, with nothing half applied.
        EXPECT_FALSE(DeviceInfo::IsSimulated()) << name;
    }
    // The messages name the file and the field, and a bad name is reported differently from a
    // missing profile, so whoever edits the content can find the cause.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Content error: devices/no-cpu.json: processorCount: missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Content error: devices/no-screen-left.json: safeArea: the margins leave no screen"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Device profile \"missing\": no such profile (devices/missing.json)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Device profile \"../devices/zero-memory\": not a profile name (letters, digits, '-' and '_')"));
    // A device that reports no memory is a valid profile: the code paths must cope.
    ASSERT_TRUE(DeviceInfo::SelectProfile("zero-memory"));
    EXPECT_EQ(DeviceInfo::Facts().SystemMemorySize(), 0);
    // The profile gives no margins, so the safe area is its whole 10x20 screen.
    EXPECT_EQ(DeviceInfo::Facts().SafeArea(), (ScreenRect{0, 0, 10, 20}));
}
