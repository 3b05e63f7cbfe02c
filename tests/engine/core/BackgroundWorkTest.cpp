/*
 * Checks that a headless frame waits for background work, so that its result arrives on a fixed
 * frame whatever the work's real duration.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/BackgroundWork.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Time.h"

using namespace engine;

TEST(BackgroundWork, DoneRunsOnTheMainThreadAtTheNextHeadlessFrameHoweverSlowTheWork) {
    // A step is 1 ms of virtual time while the work sleeps for 20 ms, so the second StepFrame
    // passes only if it waits for the worker.
    HeadlessHost host(0.001);
    host.StepFrame();
    const auto mainThread = std::this_thread::get_id();
    int64_t doneAtFrame = -1;
    bool onMain = false;
    int64_t startedAt = Time::FrameCount();
    // Slow work on the worker: a headless run must not let virtual time race past it.
    BackgroundWork::Run([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); },
                        [&] {
                            doneAtFrame = Time::FrameCount();
                            onMain = std::this_thread::get_id() == mainThread;
                        });
    host.StepFrame();
    EXPECT_EQ(doneAtFrame, startedAt + 1);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(BackgroundWork::Pending(), 0u);
}
