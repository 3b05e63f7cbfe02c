/*
 * Checks that a routine waiting on a task goes on once the task has ended, even when it ended in
 * an error.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Routine.h"
#include "game/ads/TaskUtil.h"

namespace {

engine::Routine WaitThenMark(engine::Task<int> task, bool* done) {
    // An error coming out of this wait would skip the mark below, so a true done also shows that
    // the error was not passed on.
    co_await TaskUtil::WaitForComplete(task);
    *done = true;
}

TEST(TaskUtilTest, SequenceWaitsWhileTheTaskIsPendingAndIgnoresItsError) {
    engine::HeadlessHost host;
    engine::SceneObject& owner = engine::SceneObject::Create("Owner");
    engine::TaskCompletionSource<int> source;
    bool done = false;
    engine::StartRoutine(owner, WaitThenMark(source.GetTask(), &done));
    host.AdvanceSeconds(3);
    EXPECT_FALSE(done);
    source.TrySetException(std::make_exception_ptr(std::runtime_error("failed")));
    host.StepFrames(2);
    EXPECT_TRUE(done);
    source.GetTask().StateRef()->MarkObserved();
}

}  // namespace
