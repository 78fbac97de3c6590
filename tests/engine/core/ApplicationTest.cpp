// The executable's headless run, end to end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <thread>

#include "engine/core/Application.hpp"

namespace {
// Gives the exit code, or -1 when the status reports no normal exit. The shell parses args, so
// quotes in them group words and do not reach the program. There is no time limit here.
int RunNocthar(const std::string& args) {
    const std::string cmd = std::string(NOCTHAR_TEST_BINARY_DIR) + "/nocthar " + args + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(ApplicationTest, HeadlessRunsTheFramesAndExitsZero) {
    EXPECT_EQ(RunNocthar("--headless --frames 120 --seed 7"), 0);
}

// The exit code and what went to the error stream. A value taken wrongly can mean a
// run without end, so the run is cut off after a while.
std::pair<int, std::string> RunNoctharErrors(const std::string& args) {
    // The order of the redirections matters: the error stream is first pointed at the pipe, then
    // only standard output goes to /dev/null. The other way round both would be discarded and err
    // would stay empty.
    const std::string cmd = "timeout 30 " + std::string(NOCTHAR_TEST_BINARY_DIR) + "/nocthar " + args + " 2>&1 >/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string err;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) err += buffer;
    // The pipe is read to its end before pclose, which waits for the command and hands back its
    // status. If popen failed, the -1 counts as no normal exit, so the code is -1 as well.
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

TEST(ApplicationTest, WholeNumberOptionsRefuseValuesOutOfRangeNamingThem) {
    // One row for each option checks the whole message, the others only the part that quotes the
    // value. 18446744073709551616 is 2^64 and 9223372036854775808 is 2^63, each one past the
    // greatest value its option takes. The quotes around ' 7' keep the leading space through the
    // shell.
    const std::pair<const char*, const char*> refused[] = {
        {"--seed -1", "nocthar: --seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
        {"--seed 18446744073709551616", "not '18446744073709551616'"},
        {"--seed 99999999999999999999999", "not '99999999999999999999999'"},
        {"--seed ' 7'", "not ' 7'"},
        {"--seed 7x", "not '7x'"},
        {"--frames 9223372036854775808", "nocthar: --frames takes a whole number from 0 to 9223372036854775807, not '9223372036854775808'"},
        {"--frames -1", "not '-1'"},
        {"--frames +5", "not '+5'"},
        {"--frames ''", "not ''"},
    };
    for (const auto& [args, message] : refused) {
        const auto [code, err] = RunNoctharErrors(std::string("--headless ") + args);
        // A run cut off by timeout exits with 124, so a hang fails here too.
        EXPECT_EQ(code, 2) << args;
        EXPECT_NE(err.find(message), std::string::npos) << args << ": " << err;
    }
    // The ends of the ranges are values like any other.
    EXPECT_EQ(RunNocthar("--headless --frames 1 --seed 18446744073709551615"), 0);
    // Zero frames means an immediate end, not a run without limit, which would hang this call.
    EXPECT_EQ(RunNocthar("--headless --frames 0 --seed 0"), 0);
}

TEST(ApplicationTest, BadArgumentsExitWithUsage) {
    EXPECT_EQ(RunNocthar("--frames"), 2);
    EXPECT_EQ(RunNocthar("--headless --frames -3"), 2);
    EXPECT_EQ(RunNocthar("--bogus"), 2);
}

// The child blocks inside a frame, where ending the loop cannot help. The first signal must leave
// it alive, the second must kill it.
TEST(ApplicationTest, ASecondInterruptEndsAProcessThatTheFirstCouldNotStop) {
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Something that never returns once the loop runs, as a read of a FIFO did.
            struct Stuck : engine::EngineModule {
                int fd = -1;
                void EndFrame() override {
                    const char c = 'r';
                    // The byte tells the parent that the loop is running and now stuck, so no
                    // signal is sent too early. pause returns after a handled signal, hence the
                    // endless loop around it.
                    if (write(fd, &c, 1) != 1) _exit(4);
                    for (;;) pause();
                }
            };
            static Stuck stuck;
            stuck.fd = ready[1];
            engine::ApplicationOptions o;
            o.headless = true;
            engine::Application::Configure(o);
            engine::Application::AddModule(&stuck, 1 << 30);
            engine::Application::Run();
            // Reached only if Run returns, and then the signal check below fails. _exit keeps the
            // forked copy from going on with the test runner or its exit handlers.
            _exit(3);
        }
        // With the parent's copy of the write end closed, the read below returns 0 if the child
        // dies early, instead of blocking for good.
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        ASSERT_EQ(kill(child, sig), 0);
        // Time for the first signal to be handled: a second one of the same kind sent while it is
        // still pending would merge with it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the first signal ends the loop, not the process";
        ASSERT_EQ(kill(child, sig), 0);
        pid_t done = 0;
        // Polls for up to 200 times 50 ms, about 10 seconds, so that a child that ignores the
        // signal cannot hang the test.
        for (int i = 0; i < 200 && done == 0; ++i) {
            done = waitpid(child, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (done == 0) {
            // SIGKILL cannot be caught, so the blocking wait that follows ends and leaves no
            // zombie. The loop then still tries the other signal.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "a second signal did not end the process";
            continue;
        }
        // Death must come from the signal itself; an exit with some code does not count.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
    }
}
