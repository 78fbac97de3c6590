// Links for the system browser: only http and https addresses go out, unchanged, as
// one argument of the opener, with no shell in between.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "engine/net/SystemBrowser.hpp"
#include "support/EngineTest.hpp"
#include "support/TempDir.hpp"

using engine::SystemBrowser;

// Checks the address filter and the hand-over to the platform's opener separately. The fixture
// swaps the launcher for a lambda that records each address and reports success, so the table test
// runs IsAllowed and Open without starting a program. The second test calls LaunchSystemOpener
// directly, with a script placed first on PATH that writes down what it was given.
class SystemBrowserTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SystemBrowser::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    std::vector<std::string> opened;
};

TEST_F(SystemBrowserTest, OnlyHttpAndHttpsAddressesOpenAndTheyOpenUnchanged) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/download", true},
        {"http://127.0.0.1:8787/shop", true},
        {"HTTPS://Example.org/Shop?item=1&x=%20", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org", false},
        {"mailto:someone@example.org", false},
        {"/shop", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\nsecond-line", false},
        {" https://example.org", false},
        {"-https://example.org", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) {
        // Emptied for each case, so the size checks below count this address's launches alone.
        opened.clear();
        EXPECT_EQ(SystemBrowser::IsAllowed(url), allowed) << url;
        EXPECT_EQ(SystemBrowser::Open(url), allowed) << url;
        if (allowed) {
            // Stops the test here on a wrong count, before opened[0] could read an empty vector.
            ASSERT_EQ(opened.size(), 1u) << url;
            EXPECT_EQ(opened[0], url);
        } else {
            EXPECT_TRUE(opened.empty()) << url;
        }
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, engine::SystemBrowser::REFUSED));
}

TEST(SystemOpenerTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    testing_support::TempDir dir;
    // A stand-in xdg-open that writes down how many arguments it got and the first.
    const std::string script = dir / "xdg-open";
    {
        std::ofstream out(script);
        // Writes to got.tmp and then renames it, so the wait below cannot find a half-written got.
        // One argument gives "1|" followed by the address.
        out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << (dir / "got.tmp") << "\"\nmv \"" << (dir / "got.tmp")
            << "\" \"" << (dir / "got") << "\"\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    // The old PATH stays behind the directory because the script still has to find mv.
    const std::string path = std::string(dir.Path()) + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    testing_support::ScopedEnv env("PATH", path.c_str());
    // Shell words in an address are only characters of it.
    const std::string url = "https://example.org/?a=1;touch${IFS}" + (dir / "pwned") + "&b=$(id)`id`";
    ASSERT_TRUE(SystemBrowser::LaunchSystemOpener(url));
    // The script may still be running when the launch returns, so its result is polled for. After
    // 20 seconds without it, the stream reads nothing and the comparison fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(dir / "got") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "got");
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1|" + url);
    // A shell would have split the address at its semicolon and run touch, creating this file.
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}
