// Runs the suites that handle keys, salts, records and payloads again, in a child
// process with the log echoed to the console, and reads everything it printed: no
// key, no salt and no decrypted payload may be in it, nor any access token (64 hex
// digits, as the local backend makes them) of the backend client's suites.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

#include "game/online/TestSecrets.hpp"
#include "support/TempDir.hpp"

using namespace online_test;

namespace {

std::string SelfPath() {
    std::array<char, 4096> buffer{};
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
}

TEST(LogSecrecyTest, NoSecretOrPayloadReachesTheLog) {
    const std::string self = SelfPath();
    ASSERT_FALSE(self.empty());
    testing_support::ScopedEnv echo("NOCTHAR_TEST_CONSOLE_LOG", "1");
    const std::string command = "'" + self +
                                "' --gtest_filter='CryptoUtilsTest.*:SecureDataManagerTest.*:ConfigTest.*:"
                                "PlayerPrefsTest.*:DeviceInfoTest.*:ApiTest.*:*ApiWireTest.*-PlayerPrefsTest.AKill*' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> chunk{};
    size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    // The log really was echoed: lines that the suites are known to write are there.
    EXPECT_NE(output.find("[info] Successfully saved secure data for key: BoostingData"), std::string::npos);
    EXPECT_NE(output.find("[warning] Device ID mismatch for key: BoostingData"), std::string::npos);
    EXPECT_NE(output.find("[error] Error in DecryptFromBase64: "), std::string::npos);
    EXPECT_NE(output.find("[info] Successfully saved boosting data for "), std::string::npos);
    EXPECT_NE(output.find("[info] Play game success: "), std::string::npos);

    for (const std::string& secret : {PAYLOAD_KEY, STORAGE_KEY, SALT, PAYLOAD_JSON,
                                      std::string("\"walletAddress\":\"Wället☃\"")}) {
        EXPECT_EQ(output.find(secret), std::string::npos) << "found in the log: " << secret;
    }
    // Keys made at run time are 64 hex digits: none may show either.
    std::smatch m;
    EXPECT_FALSE(std::regex_search(output, m, std::regex("[0-9a-fA-F]{64}"))) << m.str();
}

}  // namespace
