// Choosing a simulated device for a run of the executable.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {
struct Result {
    // Stays -1 when the pipe cannot be opened, which no expected exit code equals.
    int code = -1;
    std::string output;
};

// The shell gets env as an assignment in front of the command, so it holds for that one run. Both
// strings go in unquoted and must already be valid shell text. Error output is joined to standard
// output so that a test can search either in one string.
Result RunNocthar(const std::string& env, const std::string& args) {
    const std::string cmd = env + " " + std::string(NOCTHAR_TEST_BINARY_DIR) + "/nocthar " + args + " 2>&1";
    Result r;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) r.output += buf;
    // The loop above has read to the end of the output, so the child cannot be stuck on a full
    // pipe while this waits for it.
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
}  // namespace

TEST(DeviceOptionTest, AProfileByOptionOrSetting) {
    const Result byOption = RunNocthar("", "--headless --frames 5 --device android-low");
    EXPECT_EQ(byOption.code, 0);
    EXPECT_NE(byOption.output.find("Device profile android-low: Android, 4 processors"), std::string::npos) << byOption.output;
    const Result bySetting = RunNocthar("NOCTHAR_DEVICE_PROFILE=android-high", "--headless --frames 5");
    EXPECT_EQ(bySetting.code, 0);
    EXPECT_NE(bySetting.output.find("Device profile android-high"), std::string::npos) << bySetting.output;
    // The option wins over the setting.
    const Result both = RunNocthar("NOCTHAR_DEVICE_PROFILE=android-high", "--headless --frames 5 --device android-mid");
    EXPECT_NE(both.output.find("Device profile android-mid"), std::string::npos) << both.output;
}

TEST(DeviceOptionTest, AnUnknownProfileEndsWithCodeTwoNamingIt) {
    const Result unknown = RunNocthar("", "--headless --frames 5 --device no-such-phone");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.output.find("'no-such-phone'"), std::string::npos) << unknown.output;
    // The option as the last word, with no value after it, is an error too, and so is a name
    // shaped like a path.
    EXPECT_EQ(RunNocthar("", "--headless --frames 5 --device").code, 2);
    EXPECT_EQ(RunNocthar("", "--headless --frames 5 --device ../settings").code, 2);
    EXPECT_EQ(RunNocthar("NOCTHAR_DEVICE_PROFILE=no-such-phone", "--headless --frames 5").code, 2);
}
