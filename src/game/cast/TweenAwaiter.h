#pragma once
// Lets asynchronous code co_await a tween. The awaiting code resumes when the tween is killed (a
// tween with automatic kill, the default, is killed when it completes); a cancelled token forces
// the tween to its end first and the await then raises OperationCanceledError. The tween's single
// on-kill callback is used, so a tween is awaited by at most one awaiter at a time.
#include <coroutine>
#include <memory>

#include "engine/task/CancellationToken.h"
#include "engine/tween/Tween.h"

class TweenAwaiter {
public:
    TweenAwaiter(engine::Tween awaited, engine::CancellationToken token)
        : tween(awaited), cancellationToken(std::move(token)) {}

    engine::Tween tween;
    engine::CancellationToken cancellationToken;

    TweenAwaiter& GetAwaiter() { return *this; }
    // True when the tween is not playing now: paused, complete, killed or never started.
    bool IsCompleted() const { return !tween.IsPlaying(); }
    // Raises OperationCanceledError when the token was cancelled.
    void GetResult() const { cancellationToken.ThrowIfCancellationRequested(); }
    // Runs `continuation` when the tween is killed.
    void OnCompleted(std::function<void()> continuation);
    void UnsafeOnCompleted(std::function<void()> continuation) {
        OnCompleted(std::move(continuation));
    }

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const { GetResult(); }

private:
    // Expires with the awaiting frame: a sequence stopped mid-await is never resumed.
    std::shared_ptr<char> frameAlive_;
};

class TweenAwaiterEx {
public:
    // The awaitable form of `self`; the only way the game builds a TweenAwaiter.
    static TweenAwaiter ToAwaiter(engine::Tween self,
                                  engine::CancellationToken cancellationToken = {}) {
        return TweenAwaiter(self, std::move(cancellationToken));
    }
};
