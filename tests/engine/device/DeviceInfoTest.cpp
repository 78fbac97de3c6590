/*
 * Checks the device identifier that DeviceInfo hashes from a machine id file, or makes at random
 * and stores when that file holds nothing usable. The fixture sends XDG_DATA_HOME into a temporary
 * directory, so a stored id lands there. Application::Reset stands for a new start, after which a
 * test with its own machine id file sets the path again.
 */
#include <sys/stat.h>

#include <string>

#include "engine/core/Application.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "support/EngineTest.hpp"
#include "support/TempDir.hpp"

using engine::DeviceInfo;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

constexpr const char* MACHINE_ID = "0123456789abcdef0123456789abcdef";
// printf %s 'nocthar-device-id-v1:0123456789abcdef0123456789abcdef' | openssl dgst -sha256
constexpr const char* EXPECTED_ID = "8ca123fa0855a0d1828b606b9a1f487f236ef892f93e77fd39464564594a96b4";

class DeviceInfoTest : public testing_support::EngineTest {
protected:
    // Must stay declared before data, whose initializer takes a path from it.
    TempDir dir;
    ScopedEnv data{"XDG_DATA_HOME", (dir / "data").c_str()};
};

bool IsLowerHex64(const std::string& s) {
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(DeviceInfoTest, IsAnAppSpecificHashOfTheMachineId) {
    // A trailing newline must not enter the hash, so both contents give one id.
    for (const char* file : {"0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef\n"}) {
        engine::Application::Reset();
        dir.Write("machine-id", file);
        DeviceInfo::SetMachineIdPath(dir / "machine-id");
        const std::string id = DeviceInfo::UniqueIdentifier();
        EXPECT_EQ(id, EXPECTED_ID);
        EXPECT_EQ(id.find(MACHINE_ID), std::string::npos);
        EXPECT_EQ(id.find('|'), std::string::npos);
    }
}

TEST_F(DeviceInfoTest, WithoutAUsableMachineIdARandomIdIsKeptPerInstall) {
    for (const char* content : {"", "uninitialized\n", "0123|56789abcdef0123456789abcdef"}) {
        SCOPED_TRACE(content);
        engine::Application::Reset();
        // An id stored in the previous round could otherwise be read back instead of a new one
        // being made.
        std::filesystem::remove_all(dir / "data");
        dir.Write("machine-id", content);
        DeviceInfo::SetMachineIdPath(dir / "machine-id");
        const std::string first = DeviceInfo::UniqueIdentifier();
        EXPECT_TRUE(IsLowerHex64(first)) << first;
        EXPECT_NE(first, EXPECTED_ID);
        struct stat st {};
        ASSERT_EQ(stat((dir / "data/nocthar/device-id").c_str(), &st), 0);
        // The mask drops the file type bits, leaving read and write for the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // The next start reads the same id back.
        engine::Application::Reset();
        DeviceInfo::SetMachineIdPath(dir / "machine-id");
        EXPECT_EQ(DeviceInfo::UniqueIdentifier(), first);
    }
}

TEST_F(DeviceInfoTest, TheSystemMachineIdGivesAStableId) {
    const std::string a = DeviceInfo::UniqueIdentifier();
    engine::Application::Reset();
    EXPECT_TRUE(IsLowerHex64(a));
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), a);
}

}  // namespace
