#pragma once
// Shared state behind a Task: its outcome and who waits for it. Main thread only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/task/Errors.h"

namespace engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

// The old place of engine::DescribeError, kept only until the branches that still name it merge.
using engine::DescribeError;

class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    virtual ~TaskStateBase();

    TaskStatus Status() const { return status_; }
    bool IsDone() const { return status_ != TaskStatus::Pending; }
    const std::exception_ptr& Error() const { return error_; }

    // Resumes `h` (or calls `fn`) when the task ends; resumes at once are the caller's job.
    uint32_t AddContinuation(std::coroutine_handle<> h);
    uint32_t AddContinuation(std::function<void()> fn);
    void RemoveContinuation(uint32_t id);

    bool TrySetException(std::exception_ptr error);
    bool TrySetCanceled();
    // Errors of a forgotten task go to the debug log as soon as they happen.
    void MarkForgotten();
    // Rethrows a failure and marks it observed.
    void ThrowIfFailed();
    void MarkObserved() { observed_ = true; }

protected:
    bool BeginComplete(TaskStatus status);
    void FinishComplete();

private:
    struct Continuation {
        uint32_t id;
        std::coroutine_handle<> handle;
        std::function<void()> fn;
    };
    TaskStatus status_ = TaskStatus::Pending;
    std::exception_ptr error_;
    bool observed_ = false;
    bool forgotten_ = false;
    uint32_t nextId_ = 1;
    std::vector<Continuation> continuations_;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    bool TrySetResult(T value) {
        if (!BeginComplete(TaskStatus::Succeeded)) return false;
        value_.emplace(std::move(value));
        FinishComplete();
        return true;
    }
    T TakeResult() {
        ThrowIfFailed();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    bool TrySetResult() {
        if (!BeginComplete(TaskStatus::Succeeded)) return false;
        FinishComplete();
        return true;
    }
    void TakeResult() { ThrowIfFailed(); }
};

// Every task coroutine frame still suspended; the host destroys them at teardown so that
// waits that never end (a server that never answers) do not leak.
class TaskFrames {
public:
    static void Add(void* frame);
    static void Remove(void* frame);
    static size_t Count();
    static void DestroyAll();
};

}  // namespace detail
}  // namespace engine
