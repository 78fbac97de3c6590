// The whole loop from the executable, headless, driven by a script of key presses: the
// menu, a mode, a character, a run to its result screen, and back to the menu.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>

#include "game/online/TestSecrets.hpp"
#include "support/CapturedImage.hpp"
#include "support/TempDir.hpp"

namespace {
// A code of -1 stays when the pipe can't be opened or the command doesn't exit normally, so it
// matches none of the exit codes expected below.
struct Outcome {
    int code = -1;
    std::string out;
};

Outcome RunNocthar(const testing_support::TempDir& dir, const std::string& args) {
    // Standard error is thrown away, so the script's progress lines must come on standard output
    // to be found by the tests.
    const std::string cmd = "XDG_DATA_HOME=" + (dir / "data") + " XDG_CONFIG_HOME=" + (dir / "config") +
                            " NOCTHAR_PAYLOAD_KEY=" + online_test::PAYLOAD_KEY + " " + NOCTHAR_TEST_BINARY_DIR +
                            "/nocthar --headless --seed 3 " + args + " 2>/dev/null";
    Outcome o;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return o;
    // A line longer than 511 characters arrives in pieces, which the appending joins again.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) o.out += buffer.data();
    // Only pclose gives the exit status, and release() keeps the unique_ptr from closing the same
    // pipe a second time.
    const int status = pclose(pipe.release());
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}
}  // namespace

TEST(WholeLoopTest, MenuModeCharacterRunResultAndBackToTheMenu) {
    testing_support::TempDir dir;
    dir.Write("loop.script",
              "scene menu\n"
              "frames 10\n"
              "key Return   # play\n"
              "frames 5\n"
              "key Right    # Hard\n"
              "key Return\n"
              "frames 5\n"
              "key Return   # the first character\n"
              "scene game\n"
              "result\n"
              "frames 30\n"
              "key Right\n"
              "frames 5\n"
              "key Return   # back to the menu\n"
              "scene menu\n"
              "frames 30\n");
    const std::string png = dir / "last.png";
    // The frame limit has to outlast a whole run; the next test shows that a script still waiting
    // at its limit ends with code 1.
    const Outcome o = RunNocthar(dir, "--frames 40000 --input-script " + (dir / "loop.script") + " --capture " + png);
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_NE(o.out.find("line 9: scene game"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("line 10: result"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("line 15: scene menu"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("line 16: frames 30"), std::string::npos) << o.out;
    // The last frame is the menu again: its gold title and the first item's frame.
    testing_support::CapturedImage image;
    ASSERT_TRUE(image.Load(png));
    auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && b < 120; };
    // The title's box is 420 by 100 pixels, so over 2000 of its 42000 must be gold; the thresholds
    // leave room for small changes in the drawing.
    EXPECT_GT(image.Count(430, 60, 850, 160, gold), 2000);
    EXPECT_GT(image.Count(480, 260, 800, 330, gold), 500);
}

TEST(WholeLoopTest, AScriptThatDoesNotFinishOrDoesNotReadEndsWithAnError) {
    testing_support::TempDir dir;
    dir.Write("stuck.script", "scene playground\n");
    // Exit code 1 means the script was read but was still waiting when the frames ran out; 2 means
    // it could not be parsed or opened.
    EXPECT_EQ(RunNocthar(dir, "--frames 30 --input-script " + (dir / "stuck.script")).code, 1);
    dir.Write("bad.script", "key Enter\n");
    EXPECT_EQ(RunNocthar(dir, "--frames 30 --input-script " + (dir / "bad.script")).code, 2);
    EXPECT_EQ(RunNocthar(dir, "--frames 30 --input-script " + (dir / "missing.script")).code, 2);
}
