// The per-user folders are named as the application, under the XDG base folders.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/UserDirs.hpp"
#include "support/TempDir.hpp"

using engine::UserDirs;
using testing_support::ScopedEnv;

TEST(UserDirsTest, FoldersAndSettingsVariablesCarryTheApplicationName) {
    // The name the README documents: ~/.local/share/nocthar, NOCTHAR_<KEY>.
    EXPECT_STREQ(engine::Application::Name(), "nocthar");
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(UserDirs::DataDir(), "/home/player/.local/share/nocthar");
        EXPECT_EQ(UserDirs::ConfigDir(), "/home/player/.config/nocthar");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
        ScopedEnv config("XDG_CONFIG_HOME", "relative/config");  // ignored: not absolute
        EXPECT_EQ(UserDirs::DataDir(), "/xdg/data/nocthar");
        EXPECT_EQ(UserDirs::ConfigDir(), "/home/player/.config/nocthar");
    }
    EXPECT_EQ(engine::Config::EnvironmentName("prefsPath"), "NOCTHAR_PREFS_PATH");
}
