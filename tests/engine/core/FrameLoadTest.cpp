// The slow-device frames of headless runs: the load text, the frame length by the run's
// clock, and the pacing by the frame-rate target in force.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameLoad.hpp"

using engine::FrameLoad;

TEST(FrameLoadTest, ReadsRisingStepsAndRefusesAnythingElse) {
    // Each step is a start time and a frame length, both in seconds, joined by a colon.
    const auto load = FrameLoad::Parse("10:0.04,40.5:0.0166667");
    ASSERT_TRUE(load);
    ASSERT_EQ(load->Steps().size(), 2u);
    EXPECT_EQ(load->Steps()[0].from, 10);
    EXPECT_EQ(load->Steps()[0].seconds, 0.04);
    EXPECT_EQ(load->Steps()[1].from, 40.5);
    // Shows both accepted ends, a start of 0 and a length of 10; the list below refuses -1 and 11.
    EXPECT_TRUE(FrameLoad::Parse("0:10"));
    // Starts must strictly rise, so an equal one is refused as well. 1e999 is too large for a
    // double.
    for (const char* bad : {"", "10", "10:", ":0.04", "10:0", "10:-1", "10:11", "-1:0.04", "10:0.04,", ",10:0.04",
                            "10:0.04,10:0.02", "20:0.04,10:0.02", "10:0.04x", "10:nan", "1e999:0.04", "10 :0.04"})
        EXPECT_FALSE(FrameLoad::Parse(bad)) << "'" << bad << "'";
}

TEST(FrameLoadTest, FrameLengthByTheClockAtLeastTheTargetsPeriod) {
    const auto load = FrameLoad::Parse("10:0.04,40:0.01");
    ASSERT_TRUE(load);
    struct Case {
        double elapsed;
        int target;
        double length;
    };
    // The result is the longer of the step's length and the target's period. At 39 s the step
    // gives 0.04: a target of 60 (0.0167) changes nothing, while 20 raises it to 0.05. Before the
    // first step the given 0.02 takes the step's place, a step counts from its exact start, and a
    // target of 0 or -1 sets no lower bound.
    for (const Case c : {Case{0, -1, 0.02}, Case{9.99, 60, 0.02}, Case{10, -1, 0.04}, Case{39, 60, 0.04},
                         Case{39, 20, 0.05}, Case{40, -1, 0.01}, Case{40, 30, 1.0 / 30}, Case{1000, 0, 0.01}})
        EXPECT_DOUBLE_EQ(load->FrameLength(c.elapsed, 0.02, c.target), c.length)
            << "at " << c.elapsed << " s, target " << c.target;
}
