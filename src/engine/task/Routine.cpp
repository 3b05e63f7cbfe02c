#include "engine/task/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/task/TaskState.h"

namespace engine {
namespace {
std::vector<std::shared_ptr<detail::RoutineState>>& Running() {
    static auto& r = *new std::vector<std::shared_ptr<detail::RoutineState>>;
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
        p.state->finished = true;
    }
    return std::noop_coroutine();
}

RoutineState::~RoutineState() { DestroyFrame(); }

void RoutineState::DestroyFrame() {
    if (top) {
        auto h = std::exchange(top, {});
        h.destroy();
    }
}

void RoutineState::Stop() {
    if (finished || stopped) return;
    stopped = true;
    if (running) return;  // unwinds at its next wait
    finished = true;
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
    state->top.promise().state = state.get();
    Running().push_back(state);
    owner.Bind(state);
    state->running = true;
    state->top.resume();
    if (state->finished) state->DestroyFrame();
    return RoutineHandle(state);
}

size_t Routines::RunningCount() {
    return std::count_if(Running().begin(), Running().end(), [](auto& s) { return !s->finished; });
}

void Routines::Reap() {
    auto& r = Running();
    // Ended sequences are freed here, outside their own frames.
    std::erase_if(r, [](auto& s) {
        if (!s->finished || s->running) return false;
        s->DestroyFrame();
        return true;
    });
}

void Routines::StopAll() {
    auto all = std::move(Running());
    Running().clear();
    for (auto& s : all) {
        s->stopped = true;
        s->finished = true;
        s->DestroyFrame();
    }
}

}  // namespace engine
