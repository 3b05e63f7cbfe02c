#include "engine/task/Waits.h"

#include "engine/core/Time.h"

namespace engine {
namespace {
double Now(TimeKind kind) {
    return kind == TimeKind::Scaled ? Time::Seconds() : Time::WorldUnscaledSeconds();
}

// Ties a pending wait to a token: cancelling drops the wait and cancels the task.
struct CancellableWait {
    Scheduler::Id id = 0;
    CancellationRegistration registration;
};
}  // namespace

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) {
    id_ = Scheduler::At(Now(kind_) + seconds_, kind_, h);
}

// A pending scheduler wait that completes a task; cancelling the token drops the wait and
// cancels the task.
template <class Register>
Task<void> CancellableWaitTask(CancellationToken token, Register registerWait) {
    auto state = std::make_shared<detail::TaskState<void>>();
    auto wait = std::make_shared<CancellableWait>();
    std::weak_ptr<detail::TaskState<void>> weak = state;
    wait->id = registerWait([state, wait] {
        wait->registration.Dispose();
        state->TrySetResult();
    });
    if (token.CanBeCanceled()) {
        Scheduler::Id id = wait->id;
        wait->registration = token.Register([id, weak] {
            Scheduler::Cancel(id);
            if (auto s = weak.lock()) s->TrySetCanceled();
        });
    }
    return Task<void>(state);
}

Task<void> Delay(double seconds, TimeKind kind, CancellationToken token) {
    if (token.IsCancellationRequested()) return Task<void>::FromCanceled();
    double due = Now(kind) + seconds;
    return CancellableWaitTask(std::move(token), [due, kind](Scheduler::Resume done) {
        return Scheduler::At(due, kind, std::move(done));
    });
}

Task<void> WaitUntil(std::function<bool()> condition, CancellationToken token) {
    if (token.IsCancellationRequested()) return Task<void>::FromCanceled();
    if (condition()) return CompletedTask();
    return CancellableWaitTask(std::move(token), [&condition](Scheduler::Resume done) {
        return Scheduler::Poll(std::move(condition), std::move(done));
    });
}

namespace detail {
void ArmTimeout(const std::shared_ptr<TaskStateBase>& target, double seconds, TimeKind kind) {
    std::weak_ptr<TaskStateBase> weak = target;
    Scheduler::Id id = Scheduler::At(Now(kind) + seconds, kind, [weak] {
        if (auto s = weak.lock()) s->TrySetException(std::make_exception_ptr(TimeoutError()));
    });
    // A task that ends in time takes its timer with it.
    target->AddContinuation([id] { Scheduler::Cancel(id); });
}
}  // namespace detail

}  // namespace engine
