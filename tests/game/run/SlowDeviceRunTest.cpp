// A whole headless run of the executable as the low Android phone whose frames slow
// down to 25 a second and then recover: the governor lowers the quality, caps the
// frame rate at 30, leaves the cap once the frames keep up with it, and raises the
// quality again, each with its log line, in that order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {
struct Result {
    int code = -1;
    std::string output;
};

Result RunNocthar(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " " + std::string(NOCTHAR_TEST_BINARY_DIR) + "/nocthar " + args + " 2>&1";
    Result r;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) r.output += buf;
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
}  // namespace

TEST(SlowDeviceRunTest, TheGovernorFollowsTheFramesDownAndBackUp) {
    // From 1 s the frames take 0.04 s; from 7 s they take 1/60 s again, but the cap
    // still holds them to 1/30 s until the governor lifts it.
    const Result run = RunNocthar("--headless --scene game --device android-low --seed 7 --frames 1500 "
                                  "--frame-load 1:0.04,7:0.0166667");
    ASSERT_EQ(run.code, 0) << run.output;
    const char* sequence[] = {
        "Device optimization: Processors=4, Memory=2048MB, Quality=1",
        "Android FPS optimizations initialized",
        "Reduced quality to level 0 due to low FPS: 25\n",
        "Entering low performance mode - FPS target reduced to 30",
        "Low FPS detected: 25.0 FPS at time ",
        "Exiting low performance mode - FPS target restored",
        "Increased quality to level 1 due to good FPS: ",
        "Increased quality to level 2 due to good FPS: ",
    };
    size_t at = 0;
    for (const char* line : sequence) {
        const size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << line << "\n" << run.output;
        at = found;
    }
    // Entered once: the recovered frames end the mode at the first check under the cap.
    EXPECT_EQ(run.output.find("Entering low performance mode", run.output.find("Entering low performance mode") + 1),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("NaN"), std::string::npos) << run.output;
}

TEST(SlowDeviceRunTest, WithoutTheLoadTheGovernorChangesNothing) {
    const Result run = RunNocthar("--headless --scene game --device android-low --seed 7 --frames 900");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("Android FPS optimizations initialized"), std::string::npos) << run.output;
    for (const char* line : {"Reduced quality", "low performance mode", "Low FPS detected"})
        EXPECT_EQ(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

TEST(SlowDeviceRunTest, ABadLoadOrOneWithAWindowEndsWithCodeTwo) {
    for (const char* args : {"--headless --frames 5 --frame-load 5", "--headless --frames 5 --frame-load 5:0,6:1",
                             "--headless --frames 5 --frame-load"}) {
        const Result run = RunNocthar(args);
        EXPECT_EQ(run.code, 2) << args << "\n" << run.output;
    }
    const Result named = RunNocthar("--headless --frames 5 --frame-load 9:x");
    EXPECT_NE(named.output.find("'9:x'"), std::string::npos) << named.output;
    const Result windowed = RunNocthar("--frames 5 --frame-load 1:0.04", "NOCTHAR_HEADLESS=0");
    EXPECT_EQ(windowed.code, 2) << windowed.output;
    EXPECT_NE(windowed.output.find("--frame-load needs --headless"), std::string::npos) << windowed.output;
}
