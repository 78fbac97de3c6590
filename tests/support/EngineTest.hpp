#pragma once
// A fresh engine for every test: no objects, no routines, clocks at zero, and the
// log captured instead of echoed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(ConsoleLogWanted());
        engine::ApplicationOptions o;
        o.headless = true;
        o.frameLength = 1.0 / 64.0;
        engine::Application::Configure(o);
        engine::Application::Reset();
    }
    void TearDown() override { engine::Application::Reset(); }

    // NOCTHAR_TEST_CONSOLE_LOG=1 echoes the log, so that a run's whole log can be read.
    static bool ConsoleLogWanted() { return std::getenv("NOCTHAR_TEST_CONSOLE_LOG") != nullptr; }

public:
    // One frame of dt seconds of real time.
    static void Frame(double dt = 1.0 / 64.0) { engine::Application::RunFrame(dt); }
    static void Frames(int n, double dt = 1.0 / 64.0) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

protected:
    engine::LogCapture log;
};

}  // namespace testing_support
