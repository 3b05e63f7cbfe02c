#pragma once
// Lets a scripted sequence (or a task) wait until a tween ends: it resumes when the tween is
// killed, which a tween with automatic kill (the default) is when it completes. A tween built with
// automatic kill off therefore holds the wait until it is killed.
#include <coroutine>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

class WaitForCompletion {
public:
    explicit WaitForCompletion(Tween tween) : tween_(tween) {}
    WaitForCompletion(WaitForCompletion&& o) noexcept
        : tween_(o.tween_), listener_(std::exchange(o.listener_, 0)) {}
    ~WaitForCompletion() {
        if (listener_) tween_.RemoveDoneListener(listener_);
    }
    bool await_ready() const { return !tween_.IsActive(); }
    bool await_suspend(std::coroutine_handle<> h) {
        listener_ = tween_.AddDoneListener([this, h] {
            listener_ = 0;
            h.resume();
        });
        return listener_ != 0;
    }
    void await_resume() { listener_ = 0; }

private:
    Tween tween_;
    int listener_ = 0;
};

}  // namespace engine
