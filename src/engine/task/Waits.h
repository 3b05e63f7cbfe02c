#pragma once
// Waits usable in tasks and in scripted sequences.
#include <coroutine>
#include <functional>

#include "engine/task/CancellationToken.h"
#include "engine/task/Scheduler.h"
#include "engine/task/Task.h"

namespace engine {

// Suspends for `seconds` of scaled (or unscaled) frame time without allocating; resumes in a later
// frame even for 0 seconds. Cheap enough for thousands of waiting sequences.
class WaitForSeconds {
public:
    explicit WaitForSeconds(double seconds, TimeKind kind = TimeKind::Scaled)
        : seconds_(seconds), kind_(kind) {}
    WaitForSeconds(WaitForSeconds&& o) noexcept
        : seconds_(o.seconds_), kind_(o.kind_), id_(std::exchange(o.id_, 0)) {}
    ~WaitForSeconds() { Scheduler::Cancel(id_); }
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() { id_ = 0; }

private:
    double seconds_;
    TimeKind kind_;
    Scheduler::Id id_ = 0;
};

// Seconds of unscaled time: runs on while the time scale is 0.
inline WaitForSeconds WaitForSecondsRealtime(double seconds) {
    return WaitForSeconds(seconds, TimeKind::Unscaled);
}

// Suspends until the next frame.
class NextFrame {
public:
    NextFrame() = default;
    NextFrame(NextFrame&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    ~NextFrame() { Scheduler::Cancel(id_); }
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) { id_ = Scheduler::NextFrame(h); }
    void await_resume() { id_ = 0; }

private:
    Scheduler::Id id_ = 0;
};

// A task that ends after `seconds` of frame time; cancelled (OperationCanceledError) by `token`.
Task<void> Delay(double seconds, TimeKind kind = TimeKind::Scaled,
                 CancellationToken token = CancellationToken::None());

// A task that ends in the first frame in which `condition` holds (tested once per frame; at
// once if it already holds).
Task<void> WaitUntil(std::function<bool()> condition,
                     CancellationToken token = CancellationToken::None());

namespace detail {
// Arms a timer that fails `target` with TimeoutError unless it ends first.
void ArmTimeout(const std::shared_ptr<TaskStateBase>& target, double seconds, TimeKind kind);
}  // namespace detail

// The task's outcome, or TimeoutError if it has not ended after `seconds` of frame time.
// The inner task itself runs on; only the waiting stops.
template <class T>
Task<T> Timeout(Task<T> task, double seconds, TimeKind kind = TimeKind::Scaled) {
    auto out = std::make_shared<detail::TaskState<T>>();
    auto innerState = task.StateRef();
    innerState->MarkObserved();  // its outcome is carried over, or deliberately abandoned
    // The inner state is held weakly: its own continuation must not keep it alive.
    std::weak_ptr<detail::TaskState<T>> weakInner = innerState;
    task.OnDone([out, weakInner] {
        auto inner = weakInner.lock();
        if (!inner || out->IsDone()) return;
        if (inner->Status() == TaskStatus::Succeeded) {
            if constexpr (std::is_void_v<T>)
                out->TrySetResult();
            else
                out->TrySetResult(inner->TakeResult());
        } else if (inner->Status() == TaskStatus::Canceled) {
            out->TrySetCanceled();
        } else {
            out->TrySetException(inner->Error());
        }
    });
    if (!out->IsDone()) detail::ArmTimeout(out, seconds, kind);
    return Task<T>(out);
}

}  // namespace engine
