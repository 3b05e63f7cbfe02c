// Host time for the audio thread: a host's own syncs win while it runs; once it has stopped, the
// frame loop's sync takes the offset over again (another host may run later in the process).
#include "platform/sdl/audio/AudioHostClock.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"

namespace {

using platform::AudioHostClock;

TEST(AudioHostClockTest, AfterAHostStopsSyncingTheFrameLoopTakesTheOffsetOver) {
    AudioHostClock::Sync(AudioHostClock::Wall(), 1000.0);  // a host 1000 s into its run
    EXPECT_NEAR(AudioHostClock::Now(), 1000.0, 0.01);
    AudioHostClock::SyncToFrame();  // left to the host while it syncs
    EXPECT_NEAR(AudioHostClock::Now(), 1000.0, 0.01);
    AudioHostClock::Unsync();
    AudioHostClock::SyncToFrame();
    EXPECT_NEAR(AudioHostClock::Now(), engine::Time::UnscaledSeconds(), 0.01);
}

}  // namespace
