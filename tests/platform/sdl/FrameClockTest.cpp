#include <gtest/gtest.h>

#include "platform/sdl/FrameClock.h"

using platform::sdl::FrameClock;

TEST(FrameClockTest, InputTimesFollowTheWallClockBetweenFrames) {
    FrameClock clock(100.0);
    EXPECT_NEAR(clock.BeginFrame(100.016), 0.016, 1e-9);
    EXPECT_NEAR(clock.BeginFrame(100.032), 0.016, 1e-9);
    // Taken 3 ms and 10 ms after the previous frame began.
    EXPECT_NEAR(clock.Stamp(100.019), 0.019, 1e-9);
    EXPECT_NEAR(clock.Stamp(100.026), 0.026, 1e-9);
}

TEST(FrameClockTest, AStallCountsAsTheLongestFrameAndKeepsInputInsideIt) {
    FrameClock clock(0.0);
    clock.BeginFrame(0.01);
    EXPECT_DOUBLE_EQ(clock.BeginFrame(2.0), FrameClock::kMaxDelta);
    EXPECT_DOUBLE_EQ(clock.FrameUnscaled(), 0.01 + FrameClock::kMaxDelta);
    EXPECT_DOUBLE_EQ(clock.Stamp(0.02), 0.01);   // early in the stall: the frame's start
    EXPECT_NEAR(clock.Stamp(1.95), 0.06, 1e-9);  // late in it: its wall distance from the frame
    EXPECT_DOUBLE_EQ(clock.BeginFrame(1.0), 0);  // the clock going back never makes time negative
}

TEST(FrameClockTest, InputReadDuringAFrameOrFramesLateKeepsItsExactTime) {
    FrameClock clock(10.0);
    clock.BeginFrame(10.016);
    clock.BeginFrame(10.032);
    EXPECT_NEAR(clock.Stamp(10.035), 0.035, 1e-9);  // during the frame (read after its update)
    EXPECT_NEAR(clock.Stamp(10.001), 0.001, 1e-9);  // two frames back, read late
}
