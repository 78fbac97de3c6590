#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Log::SetConsoleEnabled(std::getenv("NOCTHAR_TEST_CONSOLE_LOG") != nullptr);
    // The user's data and settings folders point into the build tree, so no test reads
    // or writes the real ones.
    setenv("XDG_DATA_HOME", NOCTHAR_TEST_BINARY_DIR "/test-home/data", 1);
    setenv("XDG_CONFIG_HOME", NOCTHAR_TEST_BINARY_DIR "/test-home/config", 1);
    return RUN_ALL_TESTS();
}
