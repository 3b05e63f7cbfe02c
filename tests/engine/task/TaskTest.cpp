/*
 * Runs awaitable tasks on the virtual clock and checks their results, errors, cancellation,
 * time-outs and timing. A task's body starts when it is called and runs to its first unfinished
 * await; after that a frame step, a completion source or a cancellation takes it further. Errors
 * are either raised again at the await or, when nobody takes them, written to the log, which the
 * fixture captures for each test. Several tests also look at the scheduler's pending count to see
 * that no timer is left behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"

using namespace engine;

namespace {
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { Log::StartCapture(); }
    void TearDown() override { Log::StopCapture(); }
    // Steps of 1 ms let the tests stop a single frame short of a deadline, as with 3.299 before
    // 3.3.
    HeadlessHost host{0.001};
};

Task<int> DelayedValue(double seconds, int value) {
    co_await Delay(seconds);
    co_return value;
}

Task<int> Failing() {
    // The wait puts the throw in a later frame, when the caller already holds the task.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Task<std::string> CatchThrough() {
    try {
        // The error stored in the awaited task is raised again here, so an ordinary catch works
        // across the await.
        co_await Failing();
    } catch (const std::exception& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return "none";
}
}  // namespace

TEST_F(TaskTest, DelayResumesAtExactFrameTime) {
    double resumedAt = -1;
    auto body = [&]() -> Task<> {
        co_await Delay(3.3);
        resumedAt = Time::Seconds();
    };
    auto t = body();
    host.AdvanceSeconds(3.299);
    // Still the starting value of -1, which no real frame time can equal.
    EXPECT_LT(resumedAt, 0);
    host.AdvanceSeconds(0.001);
    EXPECT_NEAR(resumedAt, 3.3, 1e-9);
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST_F(TaskTest, ScaledDelayStopsAtTimeScaleZeroUnscaledDoesNot) {
    Time::SetTimeScale(0);
    auto scaled = Delay(0.5);
    // The unscaled timer runs on while the time scale is 0, so one second of host time ends this
    // delay but not the other.
    auto unscaled = Delay(0.5, TimeKind::Unscaled);
    host.AdvanceSeconds(1);
    EXPECT_FALSE(scaled.IsCompleted());
    EXPECT_TRUE(unscaled.IsCompleted());
    // The scale is static state and is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(TaskTest, ValuesAndErrorsPassThroughAwait) {
    auto v = DelayedValue(0.01, 42);
    auto e = CatchThrough();
    host.AdvanceSeconds(0.02);
    EXPECT_EQ(v.GetResult(), 42);
    EXPECT_EQ(e.GetResult(), "caught boom");
}

TEST_F(TaskTest, ForgottenTaskErrorIsLoggedAndProcessGoesOn) {
    Failing().Forget();
    host.StepFrames(2);
    EXPECT_TRUE(Log::Contains("error: boom"));
}

TEST_F(TaskTest, UnobservedErrorIsLoggedWhenTheTaskIsDropped) {
    {
        auto t = Failing();
        // The task has to fail while `t` still holds it; the end of the block then drops it with
        // the error unread.
        host.StepFrames(2);
    }
    EXPECT_TRUE(Log::Contains("boom"));
}

TEST_F(TaskTest, CompletionSourceCompletesOnceAndResumesWaiters) {
    TaskCompletionSource<int> tcs;
    int got = 0, resumes = 0;
    auto waiter = [&]() -> Task<> {
        got = co_await tcs.GetTask();
        ++resumes;
    };
    // Both waiters run up to their await here and wait on the same source.
    auto a = waiter();
    auto b = waiter();
    // Resumes both waiters within the call. The first outcome stands: the later result and the
    // cancellation are refused and change nothing.
    EXPECT_TRUE(tcs.TrySetResult(7));
    EXPECT_FALSE(tcs.TrySetResult(8));
    EXPECT_FALSE(tcs.TrySetCanceled());
    EXPECT_EQ(got, 7);
    EXPECT_EQ(resumes, 2);
}

TEST_F(TaskTest, CancelledCompletionSourceRaisesCancellation) {
    TaskCompletionSource<> tcs;
    bool cancelled = false;
    auto body = [&]() -> Task<> {
        try {
            co_await tcs.GetTask();
        } catch (const OperationCanceledError&) {
            cancelled = true;
        }
    };
    auto t = body();
    // The waiter is resumed inside this call, with the cancellation raised as an exception at its
    // await.
    tcs.TrySetCanceled();
    EXPECT_TRUE(cancelled);
}

TEST_F(TaskTest, TimeoutFiresInFrameTime) {
    // Left uncompleted throughout, so the time-out is the one thing that can end the task.
    TaskCompletionSource<int> never;
    auto t = Timeout(never.GetTask(), 10.0);
    host.AdvanceSeconds(9.999);
    EXPECT_FALSE(t.IsCompleted());
    host.AdvanceSeconds(0.001);
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.GetResult(), TimeoutError);
}

TEST_F(TaskTest, TimeoutPassesAnEarlyResultAndDisarms) {
    auto t = Timeout(DelayedValue(1.0, 5), 10.0);
    host.AdvanceSeconds(1.0);
    EXPECT_EQ(t.GetResult(), 5);
    size_t pending = Scheduler::PendingCount();
    EXPECT_EQ(pending, 0u) << "the time-out timer is cancelled when the task ends";
}

TEST_F(TaskTest, TimeoutCountsScaledFrameTime) {
    TaskCompletionSource<> never;
    Time::SetTimeScale(0.5);
    auto t = Timeout(never.GetTask(), 1.0);
    // At scale 0.5 the limit of 1 s takes 2 s of host time, so 1.999 s is one frame short.
    host.AdvanceSeconds(1.999);
    EXPECT_FALSE(t.IsCompleted());
    host.AdvanceSeconds(0.001);
    EXPECT_TRUE(t.IsFaulted());
    Time::SetTimeScale(1);
}

TEST_F(TaskTest, WaitUntilIsTestedOncePerFrame) {
    int calls = 0;
    bool flag = false;
    auto t = WaitUntil([&] {
        ++calls;
        return flag;
    });
    // The condition is tested once at the call itself, before any frame. Three frames make 4, the
    // frame that finds it true makes 5, and it is not tested again after that.
    EXPECT_EQ(calls, 1);
    host.StepFrames(3);
    EXPECT_EQ(calls, 4);
    flag = true;
    host.StepFrame();
    EXPECT_TRUE(t.IsCompleted());
    host.StepFrames(3);
    EXPECT_EQ(calls, 5);
}

TEST_F(TaskTest, CancellationTokenCancelsDelay) {
    CancellationTokenSource cts;
    auto t = Delay(5, TimeKind::Scaled, cts.Token());
    host.AdvanceSeconds(1);
    // Takes effect at once, without a frame, and removes the delay's timer.
    cts.Cancel();
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
    // A token that is already cancelled gives a task that is cancelled from the start.
    EXPECT_TRUE(Delay(1, TimeKind::Scaled, cts.Token()).IsCanceled());
}

TEST_F(TaskTest, NextFrameResumesInTheFollowingFrame) {
    int64_t at = -1;
    auto body = [&]() -> Task<> {
        co_await NextFrame();
        at = Time::FrameCount();
    };
    auto t = body();
    // Read after the body has reached its wait but before any step, so it is the frame in which
    // the wait began.
    int64_t started = Time::FrameCount();
    host.StepFrame();
    EXPECT_EQ(at, started + 1);
}

TEST(TaskTeardown, HostTeardownFreesTasksThatNeverEnd) {
    // Static because a local struct cannot use the automatic variables of the function around it.
    static int alive = 0;
    struct Guard {
        Guard() { ++alive; }
        ~Guard() { --alive; }
    };
    {
        HeadlessHost host;
        TaskCompletionSource<> never;
        auto body = [&]() -> Task<> {
            Guard g;
            co_await never.GetTask();
        };
        auto t = body();
        host.StepFrames(3);
        EXPECT_EQ(alive, 1);
    }
    // At the end of the block `t`, `body` and `never` go first and the host last. The count is
    // read once they are all gone, so the guard in the suspended frame must have been destroyed
    // along the way.
    EXPECT_EQ(alive, 0);
}
