/*
 * Completes a task at most once and wakes whoever waits for it. A completion first claims the
 * state by moving it out of Pending, then stores its value or error, and only then runs the
 * waiters, so they find the outcome in place. A fault nobody has observed is logged when the state
 * is destroyed, if not before. The set of coroutine frames is separate and shared by the whole
 * program.
 */
#include "engine/task/TaskState.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine::detail {

TaskStateBase::~TaskStateBase() {
    if (status_ == TaskStatus::Faulted && !observed_)
        Log::Write("error: unobserved task error: " + DescribeError(error_));
}

uint32_t TaskStateBase::AddContinuation(std::coroutine_handle<> h) {
    continuations_.push_back({nextId_, h, nullptr});
    return nextId_++;
}

uint32_t TaskStateBase::AddContinuation(std::function<void()> fn) {
    continuations_.push_back({nextId_, {}, std::move(fn)});
    return nextId_++;
}

void TaskStateBase::RemoveContinuation(uint32_t id) {
    auto& c = continuations_;
    c.erase(std::remove_if(c.begin(), c.end(), [id](auto& x) { return x.id == id; }), c.end());
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
    if (!BeginComplete(TaskStatus::Faulted)) return false;
    error_ = std::move(error);
    if (forgotten_) {
        observed_ = true;
        Log::Write("error: " + DescribeError(error_));
    }
    FinishComplete();
    return true;
}

bool TaskStateBase::TrySetCanceled() {
    if (!BeginComplete(TaskStatus::Canceled)) return false;
    // Cancelling stores an exception too, so ThrowIfFailed throws for it just as for a fault.
    error_ = std::make_exception_ptr(OperationCanceledError());
    FinishComplete();
    return true;
}

void TaskStateBase::MarkForgotten() {
    forgotten_ = true;
    if (status_ == TaskStatus::Faulted && !observed_) {
        observed_ = true;
        Log::Write("error: " + DescribeError(error_));
    }
}

void TaskStateBase::ThrowIfFailed() {
    observed_ = true;
    if (error_) std::rethrow_exception(error_);
}

bool TaskStateBase::BeginComplete(TaskStatus status) {
    if (status_ != TaskStatus::Pending) return false;
    status_ = status;
    return true;
}

void TaskStateBase::FinishComplete() {
    // A waiter may drop the last outside reference to this state, and the loop would then run on a
    // destroyed object.
    auto keepAlive = shared_from_this();
    // One at a time: a resumed waiter may remove another waiter (by destroying its frame).
    while (!continuations_.empty()) {
        // Taken off the list before it runs, since the waiter may change the list and move its
        // storage.
        Continuation c = std::move(continuations_.front());
        continuations_.erase(continuations_.begin());
        if (c.handle)
            c.handle.resume();
        else if (c.fn)
            c.fn();
    }
}

namespace {
std::unordered_set<void*>& Frames() {
    static auto& f = *new std::unordered_set<void*>;
    return f;
}
}  // namespace

void TaskFrames::Add(void* frame) {
    Frames().insert(frame);
}
void TaskFrames::Remove(void* frame) {
    Frames().erase(frame);
}
size_t TaskFrames::Count() {
    return Frames().size();
}

void TaskFrames::DestroyAll() {
    // Fetches begin() anew each time, because destroying one frame can run destructors that add or
    // remove others.
    while (!Frames().empty()) {
        void* frame = *Frames().begin();
        Frames().erase(frame);
        std::coroutine_handle<>::from_address(frame).destroy();
    }
}

}  // namespace engine::detail
