/*
 * Runs PlayerPrefs against a real store file in a temporary folder and checks what reads back,
 * from memory and after a simulated restart. The fixture points the settings files and the store
 * into that folder; Restart drops the engine's state and names the same paths again, so a value
 * read afterwards must have come from the file. These classes are used through static calls and
 * share state across the process, so tests that need other paths reset first and set them before
 * touching a preference. Later tests hand it unusable settings, damaged files and a child process
 * killed while saving.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "engine/core/Application.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "support/EngineTest.hpp"
#include "support/TempDir.hpp"

using engine::PlayerPrefs;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

class PlayerPrefsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Config::SetDefaultsPath(dir / "defaults.json");
        engine::Config::SetUserPath(dir / "user.json");
        PlayerPrefs::SetStorePath(StoreFile());
    }
    std::string StoreFile() const { return dir / "prefs.sqlite"; }

    // What a new process would see: nothing in memory, the file opened again.
    void Restart() {
        // Reset forgets the store path along with the values, so the paths have to be named again
        // before the next access; without that the test would read the standard store.
        engine::Application::Reset();
        engine::Config::SetDefaultsPath(dir / "defaults.json");
        engine::Config::SetUserPath(dir / "user.json");
        PlayerPrefs::SetStorePath(StoreFile());
    }

    TempDir dir;
};

struct TypeCase {
    const char* name;
    std::function<void()> set;
    int asInt;
    float asFloat;
    std::string asString;
};

TEST_F(PlayerPrefsTest, EachTypeReadsBackAndOtherTypesGiveTheDefault) {
    const TypeCase cases[] = {
        {"int", [] { PlayerPrefs::SetInt("k", 42); }, 42, -1.0f, "dflt"},
        {"int min", [] { PlayerPrefs::SetInt("k", INT_MIN); }, INT_MIN, -1.0f, "dflt"},
        {"float", [] { PlayerPrefs::SetFloat("k", 2.5f); }, -7, 2.5f, "dflt"},
        {"integral float is no int", [] { PlayerPrefs::SetFloat("k", 3.0f); }, -7, 3.0f, "dflt"},
        {"string", [] { PlayerPrefs::SetString("k", "12"); }, -7, -1.0f, "12"},
        {"empty string", [] { PlayerPrefs::SetString("k", ""); }, -7, -1.0f, ""},
        {"int replaced by string", [] { PlayerPrefs::SetInt("k", 1); PlayerPrefs::SetString("k", "x"); }, -7, -1.0f,
         "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool restarted : {false, true}) {
            SCOPED_TRACE(restarted ? "after save and restart" : "in memory");
            // Clears what the previous pass left, in memory and, through the Save below, in the
            // file, so that a value of another type under "k" cannot answer for this case.
            PlayerPrefs::DeleteAll();
            c.set();
            if (restarted) {
                ASSERT_TRUE(PlayerPrefs::Save());
                Restart();
            }
            EXPECT_TRUE(PlayerPrefs::HasKey("k"));
            // No getter converts: with the text "12" stored, GetInt gives -7 and GetFloat -1.0f,
            // and with 3.0f stored GetInt gives -7 although the value is whole. The floats used
            // are exact in binary, so they can be compared with ==.
            EXPECT_EQ(PlayerPrefs::GetInt("k", -7), c.asInt);
            EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), c.asFloat);
            EXPECT_EQ(PlayerPrefs::GetString("k", "dflt"), c.asString);
        }
    }
}

TEST_F(PlayerPrefsTest, AbsentKeysGiveTheDefaults) {
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
}

TEST_F(PlayerPrefsTest, UnusualKeysAndValuesSurviveARestart) {
    // The length 3 is needed: built from the literal alone, the string would end before the zero
    // byte. The round trip fails wherever key or value is handled as zero-terminated text.
    const std::string nul("a\0b", 3);
    const std::string injection = "k'); DROP TABLE prefs; --";
    // Both texts close a quote and add a statement of their own. They come back unchanged only if
    // they reach SQLite as data and not as part of the SQL.
    PlayerPrefs::SetString(injection, "v\"'; DELETE FROM prefs; --");
    PlayerPrefs::SetString(nul, nul);
    PlayerPrefs::SetString("", "empty key");
    PlayerPrefs::SetString("unicode", "Grüße ☃ 𝄞");
    PlayerPrefs::SetInt("max", INT_MAX);
    PlayerPrefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString(injection), "v\"'; DELETE FROM prefs; --");
    EXPECT_EQ(PlayerPrefs::GetString(nul), nul);
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_EQ(PlayerPrefs::GetString("unicode"), "Grüße ☃ 𝄞");
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so EXPECT_EQ could not pass here. The default 1.0f makes a lost
    // key fail too.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
}

TEST_F(PlayerPrefsTest, OnlySavedChangesSurviveARestart) {
    PlayerPrefs::SetInt("saved", 1);
    PlayerPrefs::SetInt("gone", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("saved", 10);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SetInt("unsaved", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 10);  // visible at once
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("gone"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, DeleteAllThenSaveLeavesAnEmptyStore) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::SetInt("c", 3);  // the emptied store still takes new keys
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
}

TEST_F(PlayerPrefsTest, ResetForgetsUnsavedStateAndTheTestPath) {
    PlayerPrefs::SetInt("a", 1);
    // Plain Reset and not Restart, so that no path is named and StorePath falls back to the
    // standard place. That place is asked for, but no preference is read until the test's own path
    // is set again.
    engine::Application::Reset();
    const std::string standard = PlayerPrefs::StorePath();
    EXPECT_NE(standard, StoreFile());
    PlayerPrefs::SetStorePath(StoreFile());
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, TheStoreFileIsPrivate) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    struct stat st {};
    ASSERT_EQ(stat(StoreFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PlayerPrefsTest, AnExistingStoreIsMadePrivateAgainOnEverySave) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Gives 0 when the file cannot be examined, which differs from 0600, so a missing store fails
    // the check.
    auto mode = [&] {
        struct stat st {};
        return stat(StoreFile().c_str(), &st) == 0 ? (st.st_mode & 0777) : 0u;
    };
    ASSERT_EQ(chmod(StoreFile().c_str(), 0644), 0);
    Restart();
    PlayerPrefs::SetInt("a", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(mode(), 0600u);
    // Opened up while the store is open: the next save closes it again, with or
    // without changes.
    ASSERT_EQ(chmod(StoreFile().c_str(), 0666), 0);
    PlayerPrefs::SetInt("a", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(mode(), 0600u);
    ASSERT_EQ(chmod(StoreFile().c_str(), 0640), 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(mode(), 0600u);
}

TEST_F(PlayerPrefsTest, ASettingThatNamesNoFileIsReportedAndPrefsStayInMemory) {
    const std::string error =
        "PlayerPrefs: the setting prefsPath (NOCTHAR_PREFS_PATH) must be an absolute path to a file; "
        "preferences are kept in memory only";
    struct Case {
        const char* name;
        const char* env;       // NOCTHAR_PREFS_PATH, or null
        const char* userFile;  // the user settings file, or null
    };
    // SQLite gives ":memory:" and, with URI names switched on, "file:" a meaning of their own, so
    // these have to be refused before they get there. Values of other JSON types must give the
    // same error as a bad path and not count as unset.
    const Case cases[] = {
        {"in-memory database", ":memory:", nullptr},
        {"a URI", "file:prefs.sqlite?mode=memory", nullptr},
        {"a URI to an absolute file", "file:///tmp/prefs.sqlite", nullptr},
        {"a relative path", "relative/prefs.sqlite", nullptr},
        {"a folder", "/tmp/", nullptr},
        {"a number", nullptr, R"({"prefsPath": 5})"},
        {"a boolean", nullptr, R"({"prefsPath": true})"},
        {"a list", nullptr, R"({"prefsPath": ["/tmp/prefs.sqlite"]})"},
        {"an object", nullptr, R"({"prefsPath": {"path": "/tmp/prefs.sqlite"}})"},
        {"a relative path in the file", nullptr, R"({"prefsPath": "prefs.sqlite"})"},
    };
    dir.Write("defaults.json", "{}");
    // Relative paths would land in the working folder: make it the test's own.
    const auto workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the path that the fixture set: an explicit path wins over the setting, so
        // with it in place no row's setting would be looked at.
        engine::Application::Reset();
        engine::Config::SetDefaultsPath(dir / "defaults.json");
        engine::Config::SetUserPath(dir / "user.json");
        dir.Write("user.json", c.userFile ? c.userFile : "{}");
        ScopedEnv env("NOCTHAR_PREFS_PATH", c.env);
        log.Clear();
        PlayerPrefs::SetString("k", "v");
        EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
        EXPECT_FALSE(PlayerPrefs::IsPersistent());
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, error));
        // The write, the read, IsPersistent and Save all met the bad setting, yet it is reported
        // once.
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists("relative/prefs.sqlite"));
    EXPECT_FALSE(std::filesystem::exists("prefs.sqlite"));
    std::filesystem::current_path(workingFolder);
    // An absolute path in either place is used.
    engine::Application::Reset();
    engine::Config::SetDefaultsPath(dir / "defaults.json");
    engine::Config::SetUserPath(dir / "user.json");
    dir.Write("user.json", R"({"prefsPath": ")" + (dir / "from-file.sqlite") + "\"}");
    PlayerPrefs::SetString("k", "v");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::exists(dir / "from-file.sqlite"));
}

// Each row takes away the source that won in the row before, so the next in rank shows: explicit
// path, setting, XDG_DATA_HOME, HOME.
struct PathCase {
    const char* name;
    const char* explicitPath;  // relative to the test folder, or null
    const char* envPath;
    const char* xdgData;
    const char* home;
    const char* expected;
};

TEST_F(PlayerPrefsTest, TheStoreLivesWhereTheTestTheSettingOrXdgSays) {
    const PathCase cases[] = {
        {"explicit wins", "mine.sqlite", "env.sqlite", "xdg", "home", "mine.sqlite"},
        {"then the setting", nullptr, "env.sqlite", "xdg", "home", "env.sqlite"},
        {"then XDG_DATA_HOME", nullptr, nullptr, "xdg", "home", "xdg/nocthar/prefs.sqlite"},
        {"then HOME", nullptr, nullptr, nullptr, "home", "home/.local/share/nocthar/prefs.sqlite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application::Reset();
        engine::Config::SetDefaultsPath(dir / "defaults.json");
        engine::Config::SetUserPath(dir / "user.json");
        auto abs = [&](const char* p) { return p ? dir / p : std::string(); };
        // The field is tested again because abs turns null into an empty string, and a variable
        // set to nothing is not the same as one that is unset.
        ScopedEnv env("NOCTHAR_PREFS_PATH", c.envPath ? abs(c.envPath).c_str() : nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgData ? abs(c.xdgData).c_str() : nullptr);
        ScopedEnv home("HOME", abs(c.home).c_str());
        if (c.explicitPath) PlayerPrefs::SetStorePath(abs(c.explicitPath));
        PlayerPrefs::SetString("where", c.name);
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(PlayerPrefs::StorePath(), abs(c.expected));
        struct stat st {};
        EXPECT_EQ(stat(abs(c.expected).c_str(), &st), 0);
    }
}

TEST_F(PlayerPrefsTest, ADamagedStoreIsReportedAndPrefsWorkInMemory) {
    // A real store with many pages, to damage in different ways.
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("k" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    const std::string good = dir.Read("prefs.sqlite");
    ASSERT_GT(good.size(), 8192u);
    std::string pages = good;
    // Overwrites the second block of 4096 bytes and leaves the SQLite header at the start of the
    // file intact, so the damage does not show in the first bytes. The values follow the index:
    // 4096 gives 0, 4097 gives 7.
    for (size_t i = 4096; i < 8192; ++i) pages[i] = static_cast<char>(i * 7);
    const std::pair<const char*, std::string> cases[] = {
        {"not a database", std::string(4096, 'x')},
        {"damaged pages", pages},
        {"cut short", good.substr(0, 4096 + 100)},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        dir.Write("prefs.sqlite", content);
        PlayerPrefs::SetStorePath(StoreFile());
        log.Clear();
        PlayerPrefs::SetInt("a", 5);
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
        EXPECT_FALSE(PlayerPrefs::IsPersistent());
        EXPECT_FALSE(PlayerPrefs::Save());
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.Entries()[0].text.rfind("PlayerPrefs: cannot open the store at " + StoreFile(), 0), 0u)
            << log.Entries()[0].text;
        EXPECT_EQ(dir.Read("prefs.sqlite"), content);  // left for the player to rescue
    }
}

TEST_F(PlayerPrefsTest, AnUnopenableStoreIsReportedAndPrefsWorkInMemory) {
    dir.Write("file", "not a folder");
    // A regular file stands where a folder is needed, so neither creating the folder nor opening
    // the store can succeed, whatever rights the user has.
    PlayerPrefs::SetStorePath(dir / "file/prefs.sqlite");
    PlayerPrefs::SetString("a", "b");
    EXPECT_EQ(PlayerPrefs::GetString("a"), "b");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Entries().size(), 1u);
}

// The whole state a saving round writes: the round number in every entry, and a key
// count that changes from round to round, so a mix of two rounds shows.
void WriteRound(int round) {
    // Every round replaces the whole state. Without this, round 13 with its 200 keys would still
    // show s200 to s211 of round 12, which had 212.
    PlayerPrefs::DeleteAll();
    const int keys = 200 + round % 13;
    PlayerPrefs::SetInt("round", round);
    for (int i = 0; i < keys; ++i) {
        PlayerPrefs::SetString("s" + std::to_string(i), "round " + std::to_string(round) + std::string(64, 'p'));
        PlayerPrefs::SetInt("i" + std::to_string(i), round);
    }
}

::testing::AssertionResult HoldsCompleteRound(int& round) {
    if (!PlayerPrefs::IsPersistent()) return ::testing::AssertionFailure() << "store did not open";
    round = PlayerPrefs::GetInt("round", -1);
    if (round < 0) return ::testing::AssertionFailure() << "no round key";
    // The same formula as in WriteRound; the two have to change together. Round 14 has 201 keys,
    // s0 to s200, so s201 must be absent.
    const int keys = 200 + round % 13;
    for (int i = 0; i < keys; ++i) {
        if (PlayerPrefs::GetString("s" + std::to_string(i)) !=
                "round " + std::to_string(round) + std::string(64, 'p') ||
            PlayerPrefs::GetInt("i" + std::to_string(i), -1) != round)
            return ::testing::AssertionFailure() << "entry " << i << " is not of round " << round;
    }
    // Nothing beyond this round's keys: a longer earlier round must not shine through.
    if (PlayerPrefs::HasKey("s" + std::to_string(keys)) || PlayerPrefs::HasKey("i" + std::to_string(keys)))
        return ::testing::AssertionFailure() << "keys of another round in round " << round;
    return ::testing::AssertionSuccess();
}

// A child process saves round after round until it is killed; the parent then opens the file and
// compares the round found there with the ones the child reported through a pipe. Each attempt
// goes on from the state the last one left.
TEST_F(PlayerPrefsTest, AKillDuringSaveLeavesTheOldOrTheNewState) {
    WriteRound(0);
    ASSERT_TRUE(PlayerPrefs::Save());
    int stored = 0;
    int advanced = 0;
    constexpr int ATTEMPTS = 40;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        PlayerPrefs::Reset();  // no connection may cross the fork
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(progress[0]);
            PlayerPrefs::SetStorePath(StoreFile());
            for (int round = stored + 1;; ++round) {
                WriteRound(round);
                // _exit skips the destructors and exit handlers the child inherited, which belong
                // to the parent's test run. The codes 3 and 4 show in the status that the parent
                // prints.
                if (!PlayerPrefs::Save()) _exit(3);
                // Tell the parent which round is safely stored.
                if (write(progress[1], &round, sizeof round) != sizeof round) _exit(4);
            }
        }
        // Needed for the draining loop below: as long as the parent held a writing end, its read
        // would wait forever instead of finding the end of the pipe.
        close(progress[1]);
        // Every fifth kill may come before the first save ends; the others come after
        // one, at a moment that moves through the next saves.
        int reported = stored;
        if (attempt % 5 != 0) {
            ASSERT_EQ(read(progress[0], &reported, sizeof reported), (ssize_t)sizeof reported);
        }
        // Spreads the kill over 0 to 5999 microseconds without random numbers: attempt 1 waits
        // 397, attempt 15 waits 5955 and attempt 16 wraps round to 352.
        std::this_thread::sleep_for(std::chrono::microseconds(attempt * 397 % 6000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
        // Rounds the child reported after the first read still lie in the pipe after its death.
        // The last one read is the newest.
        for (int r; read(progress[0], &r, sizeof r) == (ssize_t)sizeof r;) reported = r;
        close(progress[0]);

        PlayerPrefs::SetStorePath(StoreFile());
        int round = -1;
        ASSERT_TRUE(HoldsCompleteRound(round)) << "attempt " << attempt;
        // A finished Save is durable; at most the one under way when the kill came may
        // have committed without being reported.
        EXPECT_GE(round, reported) << "attempt " << attempt;
        // With 7 reported, the file may hold 7, or 8 if the kill came between the commit and the
        // report; 9 would need a report of 8 first.
        EXPECT_LE(round, reported + 1) << "attempt " << attempt;
        if (round > stored) ++advanced;
        stored = round;
    }
    // Of the 40 attempts, 32 wait for at least one new round and so must advance; the 8 with
    // attempt % 5 == 0 need not.
    EXPECT_GE(advanced, ATTEMPTS * 4 / 5);
    EXPECT_EQ(log.Entries().size(), 0u);
}

}  // namespace
