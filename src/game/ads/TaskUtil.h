#pragma once
// Lets a scripted sequence wait for a task: `co_await TaskUtil::WaitForComplete(task);` keeps the
// sequence waiting while the task is pending, and neither rethrows its error nor takes its value.
#include "engine/task/Task.h"
#include "engine/task/Waits.h"

class TaskUtil {
public:
    // A wait that ends in the first frame in which `task` has ended.
    template <class T>
    static engine::Task<void> WaitForComplete(engine::Task<T> task) {
        return engine::WaitUntil([task] { return task.IsCompleted(); });
    }
};
