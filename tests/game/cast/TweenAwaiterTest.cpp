/*
 * Checks when a coroutine waiting on a tween goes on: on completion, pause, kill or cancellation,
 * or not at all once its routine is stopped. The fixture's tween drives one float from 0 to 1, and
 * a flag set after the await shows whether the code behind it ran.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Routine.h"
#include "engine/task/Task.h"
#include "engine/task/TweenWait.h"
#include "engine/tween/Tweens.h"
#include "game/cast/TweenAwaiter.h"

using namespace engine;

namespace {
class TweenAwaiterTest : public ::testing::Test {
protected:
    HeadlessHost host{0.01};
    float value = 0;
    // The tween reads and writes the fixture's value through this, so it must not run on after the
    // fixture is gone.
    Tween Make(float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, duration);
    }
};

// The flag is set only when the await returns normally; a cancellation leaves by exception and
// skips it. It is held by reference and must outlive the task.
Task<> AwaitTween(Tween t, bool& resumed, CancellationToken token = {}) {
    co_await TweenAwaiterEx::ToAwaiter(t, token);
    resumed = true;
}
}  // namespace

TEST_F(TweenAwaiterTest, ResumesWhenTheTweenCompletes) {
    bool resumed = false;
    auto task = AwaitTween(Make(0.5f), resumed);
    // Checks both sides of the 0.5 s end: 0.49 s is too early, 0.51 s is past it.
    host.AdvanceSeconds(0.49);
    EXPECT_FALSE(resumed);
    host.AdvanceSeconds(0.02);
    EXPECT_TRUE(resumed);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenAwaiterTest, PausedTweenCountsAsCompleted) {
    Tween t = Make(1.0f);
    t.Pause();
    bool resumed = false;
    auto task = AwaitTween(t, resumed);
    EXPECT_TRUE(resumed) << "goes on at once although the tween has not finished";
}

TEST_F(TweenAwaiterTest, TweenWithoutAutoKillResumesOnlyWhenKilled) {
    Tween t = Make(0.2f).SetAutoKill(false);
    bool resumed = false;
    auto task = AwaitTween(t, resumed);
    // The tween reaches its end after 0.2 s but is not killed there, so the waiter stays suspended
    // until Kill.
    host.AdvanceSeconds(1);
    EXPECT_FALSE(resumed);
    t.Kill();
    EXPECT_TRUE(resumed);
}

TEST_F(TweenAwaiterTest, CancelledTokenPutsTweenAtItsEndThenRaises) {
    CancellationTokenSource cts;
    bool resumed = false;
    auto task = AwaitTween(Make(1.0f), resumed, cts.Token());
    host.AdvanceSeconds(0.3);
    cts.Cancel();
    // No frame runs after Cancel, so the jump to the end value happens inside that call.
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(TweenAwaiterTest, StoppedSequenceAwaitingATweenIsNeverResumed) {
    auto& obj = SceneObject::Create("o");
    bool after = false;
    Tween t = Make(0.5f);
    // The coroutine uses the captures stored in this lambda object, so the lambda is kept in a
    // variable that outlives it.
    auto body = [&]() -> Routine {
        co_await TweenAwaiterEx::ToAwaiter(t);
        after = true;
    };
    auto h = StartRoutine(obj, body());
    h.Stop();
    host.AdvanceSeconds(1);
    EXPECT_FALSE(after);
}

TEST_F(TweenAwaiterTest, SequenceWaitsForCompletionWithoutTakingTheOnKillCallback) {
    auto& obj = SceneObject::Create("o");
    bool userKill = false, after = false;
    // The caller's own kill callback must still fire, even though the wait also has to learn of
    // the tween's end.
    Tween t = Make(0.5f).OnKill([&] { userKill = true; });
    auto body = [&]() -> Routine {
        co_await WaitForCompletion(t);
        after = true;
    };
    StartRoutine(obj, body());
    host.AdvanceSeconds(0.51);
    EXPECT_TRUE(after);
    EXPECT_TRUE(userKill);
}
