// The executable's headless run, end to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {
int RunNocthar(const std::string& args) {
    const std::string cmd = std::string(NOCTHAR_TEST_BINARY_DIR) + "/nocthar " + args + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(ApplicationTest, HeadlessRunsTheFramesAndExitsZero) {
    EXPECT_EQ(RunNocthar("--headless --frames 120 --seed 7"), 0);
}

TEST(ApplicationTest, BadArgumentsExitWithUsage) {
    EXPECT_EQ(RunNocthar("--frames"), 2);
    EXPECT_EQ(RunNocthar("--headless --frames -3"), 2);
    EXPECT_EQ(RunNocthar("--bogus"), 2);
}
