#pragma once
// Scripted sequences: coroutines started on a scene object that wait for seconds, a frame, a tween,
// a task or a nested sequence. A handle stops one at any wait; destroying its object stops it too.
// A stopped sequence never resumes; its locals are destroyed at once (or, when it stops itself,
// at its next wait). Deactivating the object does not stop its sequences: a component whose
// sequence must end with it keeps the handle and stops it in OnDisable.
#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/SceneObject.h"

namespace engine {

class Routine;
class RoutineHandle;
RoutineHandle StartRoutine(SceneObject& owner, Routine routine);

namespace detail {

// Thrown into a sequence that was stopped while it was running, to unwind it at its next wait.
struct RoutineStopped {};

struct RoutineState;

template <class A>
decltype(auto) GetAwaiter(A&& a) {
    if constexpr (requires { std::forward<A>(a).operator co_await(); })
        return std::forward<A>(a).operator co_await();
    else
        return std::forward<A>(a);
}

struct RoutinePromise {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;  // set for nested sequences
    std::exception_ptr error;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Every wait goes through this guard so the sequence knows when it is running.
    template <class A>
    auto await_transform(A&& awaitable);
};

struct RoutineState : ObjectBound, std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<RoutinePromise> top;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    ~RoutineState() override;
    void Stop();
    void MarkFinished();
    void OnOwnerDestroyed() override { Stop(); }
    void DestroyFrame();
};

template <class Inner>
struct GuardedAwaiter {
    RoutineState* state;
    Inner inner;
    bool await_ready() {
        if (state->stopped) return true;  // unwind now, in await_resume
        return inner.await_ready();
    }
    template <class P>
    auto await_suspend(std::coroutine_handle<P> h) {
        using R = decltype(inner.await_suspend(h));
        RoutineState* s = state;  // not through `this`: the frame is suspended from here on
        if constexpr (std::is_void_v<R>) {
            inner.await_suspend(h);
            s->running = false;
        } else if constexpr (std::is_same_v<R, bool>) {
            bool suspend = inner.await_suspend(h);
            s->running = !suspend;
            return suspend;
        } else {
            return inner.await_suspend(h);  // transfers into a nested sequence: still running
        }
    }
    decltype(auto) await_resume() {
        state->running = true;
        if (state->stopped) throw RoutineStopped{};
        return inner.await_resume();
    }
};

template <class A>
auto RoutinePromise::await_transform(A&& awaitable) {
    using Inner = std::decay_t<decltype(GetAwaiter(std::forward<A>(awaitable)))>;
    return GuardedAwaiter<Inner>{state, GetAwaiter(std::forward<A>(awaitable))};
}

}  // namespace detail

// The coroutine type of a scripted sequence. It does nothing until started or awaited.
class Routine {
public:
    using promise_type = detail::RoutinePromise;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    // Awaiting a sequence from another runs it as a nested step of the outer one.
    struct NestedAwaiter {
        std::coroutine_handle<promise_type> handle;
        NestedAwaiter(NestedAwaiter&& o) noexcept : handle(std::exchange(o.handle, {})) {}
        explicit NestedAwaiter(std::coroutine_handle<promise_type> h) : handle(h) {}
        ~NestedAwaiter() {
            if (handle) handle.destroy();
        }
        bool await_ready() const { return !handle || handle.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) {
            handle.promise().parent = outer;
            handle.promise().state = outer.promise().state;
            return handle;
        }
        void await_resume() {
            if (handle && handle.promise().error) std::rethrow_exception(handle.promise().error);
        }
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter(std::exchange(handle_, {})); }

private:
    friend class RoutineHandle;
    friend RoutineHandle StartRoutine(SceneObject& owner, Routine routine);
    std::coroutine_handle<promise_type> handle_;
};

// Stops a running sequence; safe to use after it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    // Stops the sequence at its current wait; does nothing if it has ended.
    void Stop();
    bool IsRunning() const;

private:
    std::weak_ptr<detail::RoutineState> state_;
};

// Starts `routine` on `owner`: it runs at once until its first wait, then from the frame loop.
RoutineHandle StartRoutine(SceneObject& owner, Routine routine);

class Routines {
public:
    // Sequences started and not yet ended.
    static size_t RunningCount();
    // Frame loop: releases sequences that ended.
    static void Reap();
    // Stops every sequence (host teardown).
    static void StopAll();
};

}  // namespace engine
