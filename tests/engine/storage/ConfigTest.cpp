/*
 * Checks how Config finds a value: environment variable first, then the user's settings file, then
 * the defaults file, then the caller's fallback. It also checks what SetUserValue may do to the
 * user file: add to it privately, or leave it untouched when it cannot be read or parsed. Paths
 * and loaded values are process-wide, so tests call Application::Reset to act as a new process and
 * then set the paths again. Files are written to a temporary folder before the first lookup that
 * needs them.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "engine/core/Application.hpp"
#include "engine/storage/Config.hpp"
#include "support/EngineTest.hpp"
#include "support/TempDir.hpp"

using engine::Config;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Whether work reading a FIFO ends within a generous time; if not, the FIFO is opened
// and closed for writing until the blocked reader sees an end of file and lets go.
template <class T>
bool FinishesWithoutBlocking(std::future<T>& work, const std::string& fifo) {
    // A plain get() on a blocked reader would hang the whole test run; the time limit turns that
    // into a failure.
    if (work.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
    while (work.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody is reading, so
        // this side cannot block too. When it succeeds, the close gives the reader its end of
        // file. The loop repeats because the work may open the FIFO more than once.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    // The work has ended by now, but only with help, so it still counts as blocked. Ending it
    // matters because a future from std::async waits for its task when destroyed.
    return false;
}

class ConfigTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PointAtTestFiles();
    }
    // Kept apart from SetUp because Application::Reset puts the standard paths back, so tests that
    // reset must call this again before they look anything up.
    void PointAtTestFiles() {
        Config::SetDefaultsPath(dir / "defaults.json");
        Config::SetUserPath(dir / "cfg/nocthar/settings.json");
    }
    std::string UserFile() const { return dir / "cfg/nocthar/settings.json"; }
    // Gives 0 when the file is missing, so a comparison with 0600 fails then too.
    unsigned UserFileMode() const {
        struct stat st {};
        return stat(UserFile().c_str(), &st) == 0 ? (st.st_mode & 0777) : 0u;
    }

    TempDir dir;
};

TEST_F(ConfigTest, EnvironmentNamesAreUpperSnakeCase) {
    // Capitals start a new word, but a run of them stays together up to the last one before a
    // small letter: httpURLValue splits into HTTP, URL and VALUE. A digit stays with the word
    // before it, as in KEY2.
    const std::pair<const char*, const char*> cases[] = {
        {"payloadKey", "NOCTHAR_PAYLOAD_KEY"},
        {"backendBaseUrl", "NOCTHAR_BACKEND_BASE_URL"},
        {"requestTimeoutSeconds", "NOCTHAR_REQUEST_TIMEOUT_SECONDS"},
        {"prefsPath", "NOCTHAR_PREFS_PATH"},
        {"signInDomain", "NOCTHAR_SIGN_IN_DOMAIN"},
        {"key2Name", "NOCTHAR_KEY2_NAME"},
        {"httpURLValue", "NOCTHAR_HTTP_URL_VALUE"},
        {"salt", "NOCTHAR_SALT"},
    };
    for (const auto& [key, env] : cases) EXPECT_EQ(Config::EnvironmentName(key), env) << key;
}

struct PrecedenceCase {
    const char* name;
    const char* defaults;  // file texts, null for no file
    const char* user;
    const char* env;  // NOCTHAR_SOME_KEY, null for unset
    // Checked apart from the value, since a returned text alone does not show whether the key was
    // found.
    bool has;
    const char* expected;
};

TEST_F(ConfigTest, EnvironmentBeatsUserFileBeatsDefaults) {
    // Emptiness means different things by source: an empty variable counts as unset, while an
    // empty text in the user file is a value and hides the default. A JSON null is passed over
    // like a missing key, and a file that is broken or not an object contributes nothing.
    const PrecedenceCase cases[] = {
        {"defaults only", R"({"someKey":"d"})", nullptr, nullptr, true, "d"},
        {"user over defaults", R"({"someKey":"d"})", R"({"someKey":"u"})", nullptr, true, "u"},
        {"env over both", R"({"someKey":"d"})", R"({"someKey":"u"})", "e", true, "e"},
        {"env over defaults", R"({"someKey":"d"})", nullptr, "e", true, "e"},
        {"empty env is unset", R"({"someKey":"d"})", R"({"someKey":"u"})", "", true, "u"},
        {"user key of another name", R"({"someKey":"d"})", R"({"other":"u"})", nullptr, true, "d"},
        {"empty user value is a value", R"({"someKey":"d"})", R"({"someKey":""})", nullptr, true, ""},
        {"null user value falls through", R"({"someKey":"d"})", R"({"someKey":null})", nullptr, true, "d"},
        {"broken user file is ignored", R"({"someKey":"d"})", "{\"someKey\":", nullptr, true, "d"},
        {"user file not an object", R"({"someKey":"d"})", R"(["u"])", nullptr, true, "d"},
        {"nowhere", R"({})", R"({})", nullptr, false, "fallback"},
        {"no files at all", nullptr, nullptr, nullptr, false, "fallback"},
        {"a number reads as its text", R"({"someKey":15})", nullptr, nullptr, true, "15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous row loaded; the files are then cleared as well, so a row with
        // null texts really has none.
        engine::Application::Reset();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        if (c.defaults) dir.Write("defaults.json", c.defaults);
        if (c.user) dir.Write("cfg/nocthar/settings.json", c.user);
        // A null leaves the variable unset for this row, whatever the surroundings had.
        ScopedEnv env("NOCTHAR_SOME_KEY", c.env);
        PointAtTestFiles();
        EXPECT_EQ(Config::Has("someKey"), c.has);
        EXPECT_EQ(Config::GetString("someKey", "fallback"), c.expected);
    }
}

// Lookups of long and short names one after another each find their own variable.
TEST_F(ConfigTest, EachLookupReadsTheVariableOfItsOwnKey) {
    ScopedEnv longer("NOCTHAR_REQUEST_TIMEOUT_SECONDS", "long");
    ScopedEnv shorter("NOCTHAR_SALT", "short");
    // The second round looks up the long name again after shorter ones, which would show a name or
    // value left over from the lookup before.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Config::GetString("requestTimeoutSeconds"), "long");
        EXPECT_EQ(Config::GetString("salt"), "short");
        // "sal" is the start of "salt", so a match on part of the variable's name would wrongly
        // find it.
        EXPECT_FALSE(Config::Has("sal"));
    }
}

// An asInt of -1 or an asFloat of -2 means that the value is refused and the fallback returned; no
// row holds either number itself.
struct NumberCase {
    const char* json;  // the value in the defaults file
    int asInt;
    float asFloat;
};

TEST_F(ConfigTest, NumbersAreReadFromNumbersAndWholeNumericTexts) {
    // An int needs a whole number in range: 2.5 and 1e10 fall back as ints but read as floats,
    // while the text 1e3 gives 1000. Texts must be numeric from end to end, so "15s" and " 15" are
    // refused, and so is "nan". The last row is the lowest int, which must still be accepted.
    const NumberCase cases[] = {
        {"15", 15, 15.0f},       {"\"15\"", 15, 15.0f},       {"2.5", -1, 2.5f},
        {"\"2.5\"", -1, 2.5f},   {"\"1e3\"", 1000, 1000.0f},  {"\"abc\"", -1, -2.0f},
        {"\"15s\"", -1, -2.0f},  {"\" 15\"", -1, -2.0f},      {"\"\"", -1, -2.0f},
        {"true", -1, -2.0f},     {"1e10", -1, 1e10f},         {"\"nan\"", -1, -2.0f},
        {"-2147483648", INT_MIN, -2147483648.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        engine::Application::Reset();
        // The row's text is pasted in as raw JSON, so its own quotes decide between a number,
        // {"n":15}, and a text, {"n":"15"}.
        dir.Write("defaults.json", std::string("{\"n\":") + c.json + "}");
        PointAtTestFiles();
        EXPECT_EQ(Config::GetInt("n", -1), c.asInt);
        EXPECT_EQ(Config::GetFloat("n", -2.0f), c.asFloat);
    }
}

TEST_F(ConfigTest, EnvironmentNumbersAreParsedToo) {
    ScopedEnv env("NOCTHAR_REQUEST_TIMEOUT_SECONDS", "30");
    // The file holds a different number, so 30 can only have come from the variable's text.
    dir.Write("defaults.json", R"({"requestTimeoutSeconds":15})");
    EXPECT_EQ(Config::GetInt("requestTimeoutSeconds"), 30);
    EXPECT_EQ(Config::GetFloat("requestTimeoutSeconds"), 30.0f);
}

TEST_F(ConfigTest, SetUserValueWritesAPrivateFileAndKeepsOtherKeys) {
    dir.Write("cfg/nocthar/settings.json", R"({"kept":"yes","storageKey":"old"})");
    // Starts with a file others can read, so the 0600 below must come from the write and not from
    // the old mode.
    chmod(UserFile().c_str(), 0644);
    ASSERT_TRUE(Config::SetUserValue("storageKey", "new"));
    EXPECT_EQ(UserFileMode(), 0600u);
    EXPECT_EQ(Config::GetString("storageKey"), "new");  // visible at once
    EXPECT_EQ(Config::GetString("kept"), "yes");
    // No temp file is left beside it.
    int files = 0;
    // Adds one for each regular file; a total of 1 means just the settings file is there.
    for (const auto& e : std::filesystem::directory_iterator(dir / "cfg/nocthar")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // And a new process reads the same from the file.
    engine::Application::Reset();
    PointAtTestFiles();
    EXPECT_EQ(Config::GetString("storageKey"), "new");
    EXPECT_EQ(Config::GetString("kept"), "yes");
}

TEST_F(ConfigTest, SetUserValueCreatesTheFileAndItsFolders) {
    ASSERT_TRUE(Config::SetUserValue("checksumSalt", "s"));
    EXPECT_EQ(UserFileMode(), 0600u);
    struct stat st {};
    ASSERT_EQ(stat((dir / "cfg/nocthar").c_str(), &st), 0);
    // 0077 masks the group and other bits, and all of them must be clear.
    EXPECT_EQ(st.st_mode & 0077, 0u);  // the folder is private too
    engine::Application::Reset();
    PointAtTestFiles();
    EXPECT_EQ(Config::GetString("checksumSalt"), "s");
}

TEST_F(ConfigTest, SetUserValueLeavesAnUnreadableUserFileAlone) {
    dir.Write("cfg/nocthar/settings.json", "{\"payloadKey\": \"secret-value-123\", broken");
    EXPECT_FALSE(Config::SetUserValue("storageKey", "new"));
    // The text must be unchanged: writing a fresh file here would lose whatever the user could
    // still repair by hand.
    EXPECT_EQ(dir.Read("cfg/nocthar/settings.json"), "{\"payloadKey\": \"secret-value-123\", broken");
    EXPECT_EQ(Config::GetString("storageKey"), "");
    // The reports name the file, never what is in it.
    EXPECT_FALSE(log.Entries().empty());
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find("secret-value-123"), std::string::npos) << e.text;
}

TEST_F(ConfigTest, AUserFileThatCannotBeReadIsNeverWrittenOver) {
    // Permissions do not stop root, so the reading and writing happen in a child
    // process that has given root up.
    const std::string original = R"({"storageKey":"kept-key","volume":"0.4"})";
    dir.Write("cfg/nocthar/settings.json", original);
    chmod(UserFile().c_str(), 0000);
    // The folders are opened to all, so the child could replace the file by renaming another over
    // it, whatever the file's own mode. Only Config's refusal then protects the contents.
    chmod((dir / "cfg/nocthar").c_str(), 0777);
    chmod((dir / "cfg").c_str(), 0777);
    chmod(dir.Path().c_str(), 0777);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
        if (::open(UserFile().c_str(), O_RDONLY) >= 0) _exit(77);  // still readable: cannot test here
        const bool wrote = Config::SetUserValue("checksumSalt", "made-now");
        // Runs on the defaults in memory.
        const bool defaults = Config::GetString("storageKey", "none") == "none";
        // The exit code carries the result, since assertions made in the child would not reach the
        // parent's test. _exit ends the child at once, without running the fixture's teardown on
        // the parent's files.
        _exit(!wrote && defaults ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes the file readable again for the comparison below, which may not be running as root.
    chmod(UserFile().c_str(), 0600);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot make the file unreadable here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.Read("cfg/nocthar/settings.json"), original);
}

TEST_F(ConfigTest, SettingsFilesThatAreNotRegularFilesNeitherBlockNorGetReplaced) {
    std::filesystem::create_directories(dir / "cfg/nocthar");
    // Opening a FIFO for reading normally blocks until a writer comes, so Config must notice the
    // file type without waiting on it.
    ASSERT_EQ(mkfifo(UserFile().c_str(), 0600), 0);
    // Runs on another thread so that a blocked read can be detected and released. It tries both a
    // lookup and a write, since each has to deal with the file.
    auto reading = std::async(std::launch::async, [] {
        const std::string value = Config::GetString("storageKey", "default");
        const bool wrote = Config::SetUserValue("storageKey", "new");
        return value == "default" && !wrote;
    });
    EXPECT_TRUE(FinishesWithoutBlocking(reading, UserFile()));
    EXPECT_TRUE(reading.get());
    struct stat st {};
    // A write that puts a new file in place by renaming would have left a regular file here.
    ASSERT_EQ(lstat(UserFile().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));  // not renamed over
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Config: cannot read settings file " + UserFile() +
                                 " (not a regular file); it is left as it is and its settings are not used"));

    // The defaults file goes the same way.
    engine::Application::Reset();
    ASSERT_EQ(mkfifo((dir / "fifo-defaults.json").c_str(), 0600), 0);
    Config::SetDefaultsPath(dir / "fifo-defaults.json");
    // The user path names a missing file, so the FIFO given as defaults is the one thing that
    // could block the lookup.
    Config::SetUserPath(dir / "none.json");
    auto defaults = std::async(std::launch::async, [] { return Config::GetString("anything", "d"); });
    EXPECT_TRUE(FinishesWithoutBlocking(defaults, dir / "fifo-defaults.json"));
    EXPECT_EQ(defaults.get(), "d");
}

TEST_F(ConfigTest, TheUserFileFollowsXdgConfigHome) {
    engine::Application::Reset();
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir / "xdg").c_str());
    EXPECT_EQ(Config::UserPath(), dir / "xdg/nocthar/settings.json");
    // A relative XDG_CONFIG_HOME is ignored and the path falls back to .config under HOME. There
    // is no reset between the two checks, so UserPath must read the environment again on the
    // second call.
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/dir");
    ScopedEnv home("HOME", (dir / "home").c_str());
    EXPECT_EQ(Config::UserPath(), dir / "home/.config/nocthar/settings.json");
}

TEST_F(ConfigTest, TheShippedDefaultsHoldTheDeploymentKeys) {
    // Undoes the test paths from SetUp, so the defaults path is the standard one in the source
    // tree.
    engine::Application::Reset();
    // The null values unset these variables; one set on the machine running the test would
    // otherwise hide the shipped value or make a secret seem present.
    ScopedEnv a("NOCTHAR_REQUEST_TIMEOUT_SECONDS", nullptr);
    ScopedEnv b("NOCTHAR_BACKEND_BASE_URL", nullptr);
    ScopedEnv c("NOCTHAR_SIGN_IN_DOMAIN", nullptr);
    ScopedEnv d("NOCTHAR_PAYLOAD_KEY", nullptr);
    ScopedEnv e("NOCTHAR_STORAGE_KEY", nullptr);
    ScopedEnv f("NOCTHAR_CHECKSUM_SALT", nullptr);
    // Points at a missing file so that the settings of whoever runs the test play no part.
    Config::SetUserPath(dir / "none.json");
    EXPECT_EQ(Config::DefaultsPath(), std::string(NOCTHAR_SOURCE_DIR) + "/content/settings.json");
    EXPECT_EQ(Config::GetInt("requestTimeoutSeconds"), 15);
    EXPECT_TRUE(Config::Has("backendBaseUrl"));
    EXPECT_TRUE(Config::Has("signInDomain"));
    // Secrets have no shipped value.
    EXPECT_FALSE(Config::Has("payloadKey"));
    EXPECT_FALSE(Config::Has("storageKey"));
    EXPECT_FALSE(Config::Has("checksumSalt"));
    // Neither a missing user file nor a lookup of an absent key is worth a report, so the log
    // stays empty.
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
