/*
 * Runs sequences from start to release. StartRoutine puts a shared state in the registry, binds it
 * to the owner and resumes the coroutine to its first wait; handles hold the state weakly. A
 * sequence ends by finishing or through Stop, either of which queues it once, and Reap later drops
 * the state. A frame must not be destroyed while its code is running, which is what the running
 * flag guards.
 */
#include "engine/task/Routine.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/task/TaskState.h"

namespace engine {
namespace {
// Owns every sequence until it ends; ended ones wait in `ended` for the next Reap, so a frame
// costs nothing per waiting sequence.
struct Registry {
    std::unordered_map<detail::RoutineState*, std::shared_ptr<detail::RoutineState>> all;
    std::vector<detail::RoutineState*> ended;
};
Registry& R() {
    static auto& r = *new Registry;
    return r;
}
}  // namespace

namespace detail {

Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    RoutinePromise& p = h.promise();
    if (p.parent) return p.parent;  // the outer sequence goes on; it owns and frees this frame
    // Only an outermost sequence gets here; a nested one's error is rethrown in its parent by
    // NestedAwaiter. RoutineStopped counts as a normal end and is not logged.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const RoutineStopped&) {
        } catch (...) {
            Log::Write("error: " + DescribeError(p.error));
        }
    }
    if (p.state) {
        p.state->running = false;
        p.state->MarkFinished();
    }
    return std::noop_coroutine();
}

RoutineState::~RoutineState() {
    DestroyFrame();
}

void RoutineState::DestroyFrame() {
    if (top) {
        // Cleared before destroying, so a nested call from a local's destructor finds nothing left
        // to free. Destroying the outer frame also frees a nested one through its awaiter.
        auto h = std::exchange(top, {});
        h.destroy();
    }
}

void RoutineState::MarkFinished() {
    // Keeps a state from entering the ended list twice, which RunningCount's subtraction relies
    // on.
    if (finished) return;
    finished = true;
    R().ended.push_back(this);
}

void RoutineState::Stop() {
    if (finished || stopped) return;
    stopped = true;
    if (running) return;  // unwinds at its next wait
    MarkFinished();
    DestroyFrame();
}

}  // namespace detail

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void RoutineHandle::Stop() {
    if (auto s = state_.lock()) s->Stop();
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
}

RoutineHandle StartRoutine(SceneObject& owner, Routine routine) {
    auto state = std::make_shared<detail::RoutineState>();
    state->top = std::exchange(routine.handle_, {});
    // Must precede the first resume: every guarded wait takes its state pointer from the promise.
    state->top.promise().state = state.get();
    R().all.emplace(state.get(), state);
    owner.Bind(state);
    // Set by hand because the initial suspend bypasses the guard; otherwise a Stop during the
    // first stretch would destroy the executing frame.
    state->running = true;
    state->top.resume();
    // Ended without staying at a wait: the frame goes now, the registry entry at the next Reap.
    if (state->finished) state->DestroyFrame();
    return RoutineHandle(state);
}

size_t Routines::RunningCount() {
    // Ended states stay in the map until reaped, so 5 entries with 2 ended make 3 running.
    return R().all.size() - R().ended.size();
}

void Routines::Reap() {
    auto& r = R();
    // Ended sequences are freed here, outside their own frames.
    auto ended = std::move(r.ended);
    // Destroying frames below may stop other sequences; those join this emptied list for the next
    // Reap.
    r.ended.clear();
    for (detail::RoutineState* s : ended) {
        if (s->running) {  // stopped itself and still unwinding: next time
            r.ended.push_back(s);
            continue;
        }
        s->DestroyFrame();
        r.all.erase(s);
    }
}

void Routines::StopAll() {
    auto all = std::move(R().all);
    R().all.clear();
    R().ended.clear();
    for (auto& [_, s] : all) {
        // Both flags are set first, so a Stop on this sequence from one of its locals' destructors
        // returns at once.
        s->stopped = true;
        s->finished = true;
        s->DestroyFrame();
    }
}

}  // namespace engine
