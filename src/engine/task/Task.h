#pragma once
// Awaitable tasks on C++20 coroutines. A task coroutine starts at once (like a call) and runs until
// its first wait; whoever co_awaits it resumes when it ends, on the frame loop, with its value or
// its error. A task nobody awaits is "fire and forget": call Forget() so its error reaches the log.
#include <coroutine>
#include <memory>
#include <utility>

#include "engine/task/TaskState.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> s) : state_(std::move(s)) {}
    TaskAwaiter(TaskAwaiter&& o) noexcept
        : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}
    ~TaskAwaiter() {
        if (id_ && state_) state_->RemoveContinuation(id_);
    }
    bool await_ready() const { return state_->IsDone(); }
    void await_suspend(std::coroutine_handle<> h) { id_ = state_->AddContinuation(h); }
    T await_resume() {
        id_ = 0;
        return state_->TakeResult();
    }

private:
    std::shared_ptr<TaskState<T>> state_;
    uint32_t id_ = 0;
};

// A cancellation ends the task as cancelled; any other error faults it.
inline void SetPromiseError(TaskStateBase& s, std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const OperationCanceledError&) {
        s.TrySetCanceled();
    } catch (...) {
        s.TrySetException(e);
    }
}

struct TaskPromiseBase {
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    TaskPromise() { TaskFrames::Add(Frame()); }
    ~TaskPromise() { TaskFrames::Remove(Frame()); }
    void* Frame() { return std::coroutine_handle<TaskPromise>::from_promise(*this).address(); }
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        state->TrySetResult(T(std::forward<U>(v)));
    }
    void unhandled_exception() { SetPromiseError(*state, std::current_exception()); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
    TaskPromise() { TaskFrames::Add(Frame()); }
    ~TaskPromise() { TaskFrames::Remove(Frame()); }
    void* Frame() { return std::coroutine_handle<TaskPromise>::from_promise(*this).address(); }
    Task<void> get_return_object();
    void return_void() { state->TrySetResult(); }
    void unhandled_exception() { SetPromiseError(*state, std::current_exception()); }
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using State = detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}

    bool IsValid() const { return state_ != nullptr; }
    TaskStatus Status() const { return state_ ? state_->Status() : TaskStatus::Pending; }
    bool IsCompleted() const { return state_ && state_->IsDone(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The value of a finished task; rethrows its error. Only for finished tasks.
    T GetResult() const { return state_->TakeResult(); }

    // Nobody will await this task: its error goes to the debug log.
    void Forget() const {
        if (state_) state_->MarkForgotten();
    }
    // Calls `fn` once the task ends (at once if it has). For combinators and tests.
    void OnDone(std::function<void()> fn) const {
        if (state_->IsDone())
            fn();
        else
            state_->AddContinuation(std::move(fn));
    }

    auto operator co_await() const { return detail::TaskAwaiter<T>(state_); }
    const std::shared_ptr<State>& StateRef() const { return state_; }

    template <class U = T>
    static Task FromResult(U&& value) {
        auto s = std::make_shared<State>();
        s->TrySetResult(std::forward<U>(value));
        return Task(s);
    }
    static Task FromException(std::exception_ptr e) {
        auto s = std::make_shared<State>();
        s->TrySetException(e);
        return Task(s);
    }
    static Task FromCanceled() {
        auto s = std::make_shared<State>();
        s->TrySetCanceled();
        return Task(s);
    }

private:
    std::shared_ptr<State> state_;
};

// A task that has already succeeded.
inline Task<void> CompletedTask() {
    auto s = std::make_shared<detail::TaskState<void>>();
    s->TrySetResult();
    return Task<void>(s);
}

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(state);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(state);
}
}  // namespace detail

// A task finished by hand: exactly one of result, error or cancellation wins.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(state_); }
    template <class U = T>
    bool TrySetResult(U&& value) {
        return state_->TrySetResult(std::forward<U>(value));
    }
    bool TrySetException(std::exception_ptr e) { return state_->TrySetException(e); }
    bool TrySetCanceled() { return state_->TrySetCanceled(); }
    bool IsDone() const { return state_->IsDone(); }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <>
class TaskCompletionSource<void> {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<void>>()) {}
    Task<void> GetTask() const { return Task<void>(state_); }
    bool TrySetResult() { return state_->TrySetResult(); }
    bool TrySetException(std::exception_ptr e) { return state_->TrySetException(e); }
    bool TrySetCanceled() { return state_->TrySetCanceled(); }
    bool IsDone() const { return state_->IsDone(); }

private:
    std::shared_ptr<detail::TaskState<void>> state_;
};

}  // namespace engine
