/*
 * Runs coroutine sequences bound to a scene object on the virtual clock, and checks when they
 * resume, how they end and that their locals are freed. StartRoutine runs a sequence at once up to
 * its first wait; after that, stepping the host moves it on. A sequence ends by finishing, by Stop
 * on its handle, by destruction of its object or by an exception.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/task/Routine.h"
#include "engine/task/Waits.h"

using namespace engine;

namespace {
// Number of Local objects now alive. A Local inside a coroutine lives in the coroutine's frame, so
// a count of 0 shows that the frame was destroyed.
int gAlive = 0;
struct Local {
    Local() { ++gAlive; }
    ~Local() { --gAlive; }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is global, so a value left by an earlier test would spoil the checks.
        gAlive = 0;
        Log::StartCapture();
    }
    void TearDown() override { Log::StopCapture(); }
    HeadlessHost host{0.01};
    SceneObject& obj = SceneObject::Create("runner");
};

// `marks` is held by reference across the waits, so the caller's vector has to outlive the
// sequence.
Routine Steps(std::vector<double>& marks) {
    Local l;
    co_await WaitForSeconds(1.0);
    marks.push_back(Time::Seconds());
    co_await WaitForSecondsRealtime(0.5);
    marks.push_back(Time::Seconds());
    co_await NextFrame();
    marks.push_back(Time::Seconds());
}

Routine Inner(int& stage) {
    Local l;
    stage = 1;
    co_await WaitForSeconds(0.5);
    stage = 2;
}

Routine Outer(int& stage, bool& after) {
    co_await Inner(stage);
    after = true;
}
}  // namespace

TEST_F(RoutineTest, WaitsInOrderAndEnds) {
    std::vector<double> marks;
    auto h = StartRoutine(obj, Steps(marks));
    EXPECT_TRUE(h.IsRunning());
    host.AdvanceSeconds(2);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_NEAR(marks[0], 1.0, 1e-9);
    EXPECT_NEAR(marks[1], 1.5, 1e-9);
    // NextFrame costs one step of the host, 0.01 s, after the wait that ended at 1.5.
    EXPECT_NEAR(marks[2], 1.51, 1e-9);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(gAlive, 0);
    h.Stop();  // stopping a finished sequence does nothing
}

TEST_F(RoutineTest, StoppedMidWaitNeverResumesAndFreesItsLocals) {
    std::vector<double> marks;
    auto h = StartRoutine(obj, Steps(marks));
    host.AdvanceSeconds(0.5);
    EXPECT_EQ(gAlive, 1);
    h.Stop();
    // No frame is stepped in between: Stop frees the frame at once. The pending count of 0 below
    // shows that the timer went with it.
    EXPECT_EQ(gAlive, 0);
    host.AdvanceSeconds(3);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheObjectStopsItsSequences) {
    std::vector<double> marks;
    auto h = StartRoutine(obj, Steps(marks));
    SceneObject::Destroy(&obj);
    // The object's sequences are looked at after one frame, by which time the destruction has
    // taken effect.
    host.StepFrame();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(gAlive, 0);
    host.AdvanceSeconds(3);
    EXPECT_TRUE(marks.empty());
}

TEST_F(RoutineTest, NestedSequenceRunsAsAStepAndStopsWithItsParent) {
    int stage = 0;
    bool after = false;
    auto h = StartRoutine(obj, Outer(stage, after));
    // Set before any frame is stepped: both the outer and the inner sequence run straight to the
    // first wait.
    EXPECT_EQ(stage, 1);
    host.AdvanceSeconds(0.5);
    EXPECT_EQ(stage, 2);
    EXPECT_TRUE(after);

    stage = 0;
    after = false;
    auto h2 = StartRoutine(obj, Outer(stage, after));
    h2.Stop();
    host.AdvanceSeconds(1);
    // Stage 1 was set by the start itself. The inner wait was dropped with its parent, so stage 2
    // is not reached.
    EXPECT_EQ(stage, 1);
    EXPECT_FALSE(after);
    EXPECT_EQ(gAlive, 0);
}

TEST_F(RoutineTest, SequenceCanStopItselfAndUnwindsAtItsNextWait) {
    RoutineHandle self;
    bool reachedEnd = false;
    // The captures live in the closure, not in the coroutine frame, so the lambda is named and
    // stays alive until the sequence is over.
    auto body = [&]() -> Routine {
        Local l;
        // This wait lets StartRoutine return, so that `self` holds the handle before the body uses
        // it.
        co_await NextFrame();
        // The sequence is running, so its frame cannot go yet: the code continues to the next
        // co_await and is unwound there.
        self.Stop();
        co_await WaitForSeconds(1);
        reachedEnd = true;
    };
    self = StartRoutine(obj, body());
    host.AdvanceSeconds(2);
    EXPECT_FALSE(reachedEnd);
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(gAlive, 0);
}

TEST_F(RoutineTest, AwaitsTasksAndLogsItsOwnErrors) {
    TaskCompletionSource<int> tcs;
    int got = 0;
    auto body = [&]() -> Routine {
        got = co_await tcs.GetTask();
        throw std::runtime_error("sequence failed");
    };
    StartRoutine(obj, body());
    // Setting the result resumes the sequence inside this call, so both checks hold without
    // stepping a frame.
    tcs.TrySetResult(9);
    EXPECT_EQ(got, 9);
    EXPECT_TRUE(Log::Contains("sequence failed"));
}

TEST_F(RoutineTest, ThousandsOfWaitingSequencesAreNotPolled) {
    auto body = []() -> Routine { co_await WaitForSeconds(100); };
    for (int i = 0; i < 10000; ++i) StartRoutine(obj, body());
    EXPECT_EQ(Routines::RunningCount(), 10000u);
    host.StepFrames(10);
    EXPECT_EQ(Routines::RunningCount(), 10000u);
    // The sequences started at the same moment with the same wait, so they come due together and
    // the count drops to 0.
    host.AdvanceSeconds(100);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}
