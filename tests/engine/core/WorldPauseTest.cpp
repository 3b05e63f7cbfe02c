/*
 * Runs the same timed events with and without a world pause and checks that a pause only delays
 * what was still to come, by exactly its length. Events are marked in host time,
 * Time::UnscaledSeconds, which keeps running through a pause, while scaled time and
 * WorldUnscaledSeconds stand still. The audio test checks the same for a playing source.
 */
#include "engine/core/WorldPause.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/task/Routine.h"
#include "engine/task/Waits.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Host time of each step of a sequence that waits every way the game does.
Routine Waiter(std::vector<double>& marks) {
    co_await WaitForSeconds(1.0);
    marks.push_back(Time::UnscaledSeconds());
    co_await WaitForSecondsRealtime(1.0);
    marks.push_back(Time::UnscaledSeconds());
    // Thirty frames at 60 Hz are half a second, so this wait ends at about 2.5 s without a pause.
    for (int i = 0; i < 30; ++i) co_await NextFrame();
    marks.push_back(Time::UnscaledSeconds());
    co_await Delay(0.5, TimeKind::Unscaled);
    marks.push_back(Time::UnscaledSeconds());
}

// Runs the waiter and two tweens; pauses for `pauseSeconds` at host time `pauseAt` (when given).
std::vector<double> RunWorld(double pauseAt, double pauseSeconds) {
    HeadlessHost host(1.0 / 60.0);
    SceneObject& obj = SceneObject::Create("world");
    std::vector<double> marks;
    auto routine = StartRoutine(obj, Waiter(marks));
    float scaled = 0, unscaled = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 2.0f).OnComplete([&] {
        marks.push_back(Time::UnscaledSeconds());
    });
    Tweens::DelayedCall(2.5f, [&] { marks.push_back(Time::UnscaledSeconds()); });
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 3.0f)
        .SetIgnoreTimeScale(true)
        .OnComplete([&] { marks.push_back(Time::UnscaledSeconds()); });
    if (pauseSeconds > 0) {
        host.AdvanceSeconds(pauseAt);
        WorldPause::Set(true);
        const double world = Time::WorldUnscaledSeconds(), scaledNow = Time::Seconds();
        const size_t before = marks.size();
        host.AdvanceSeconds(pauseSeconds);
        EXPECT_EQ(Time::WorldUnscaledSeconds(), world);
        EXPECT_EQ(Time::Seconds(), scaledNow);
        EXPECT_EQ(Time::UnscaledDeltaTime(), 0.0f);
        EXPECT_GT(Time::RealDeltaTime(), 0.0f);
        // Nothing may complete while paused, not even the tween that ignores time scale or the
        // realtime wait.
        EXPECT_EQ(marks.size(), before);
        WorldPause::Set(false);
    }
    // The last event is due at about 3 s, so six more seconds finish every wait whatever the pause
    // point.
    host.AdvanceSeconds(6.0);
    return marks;
}

TEST(WorldPauseTest, APauseShiftsEveryLaterWaitAndTweenByItsLength) {
    const std::vector<double> plain = RunWorld(0, 0);
    // Four marks from the waiter and one from each of the three tween callbacks.
    ASSERT_EQ(plain.size(), 7u);
    for (double pauseAt : {0.5, 1.0, 1.7, 2.25, 2.6}) {
        SCOPED_TRACE(pauseAt);
        const std::vector<double> paused = RunWorld(pauseAt, 10.0);
        ASSERT_EQ(paused.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i) {
            // Events at or before the pause keep their time; the small tolerance keeps rounding
            // from counting one that falls on the pause itself as later. With a pause at 1.7, the
            // mark at about 1.0 stays and the one at about 2.0 moves to 12.0.
            const double shift = plain[i] <= pauseAt + 1e-9 ? 0.0 : 10.0;
            EXPECT_NEAR(paused[i], plain[i] + shift, 1e-9) << "event " << i;
        }
    }
}

TEST(WorldPauseTest, TheSongIsHeldAtItsSampleAndGoesOnFromThere) {
    HeadlessHost host(1.0 / 60.0);
    AudioSystem::Reset();
    auto clip = std::make_shared<AudioClip>("song", std::vector<int16_t>(48000 * 2 * 20, 0));
    auto& source = SceneObject::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(clip);
    source.Play();
    host.StepFrames(90);
    const double at = source.Time();
    EXPECT_NEAR(at, 1.5, 1e-9);
    WorldPause::Set(true);
    // Ten host seconds pass here without moving the playing position.
    host.StepFrames(600);
    WorldPause::Set(false);
    host.StepFrame();  // the mixer takes the resume up at the next buffer
    EXPECT_NEAR(source.Time(), at + 1.0 / 60.0, 1e-9);
    host.StepFrames(59);
    EXPECT_NEAR(source.Time(), at + 1.0, 1e-9);
    AudioSystem::Reset();
}

}  // namespace
}  // namespace engine
