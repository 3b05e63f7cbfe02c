/*
 * Turns a tween's kill into the resumption of waiting code. Cancelling the token kills the tween
 * too, so both endings pass through the same callback.
 */
#include "game/cast/TweenAwaiter.h"

namespace {
// Lives while a continuation is pending; owned by the two callbacks that refer to it.
struct Registration {
    std::function<void()> continuation;
    engine::Tween tween;
    engine::CancellationRegistration cancellation;
};
}  // namespace

void TweenAwaiter::OnCompleted(std::function<void()> continuation) {
    auto record = std::make_shared<Registration>();
    record->continuation = std::move(continuation);
    record->tween = tween;
    tween.OnKill([record] {
        record->cancellation.Dispose();
        // Moving the continuation out first means a repeated call finds it empty and runs nothing.
        auto next = std::move(record->continuation);
        if (next) next();
    });
    // The token's callback holds just the tween handle, not the record.
    engine::Tween t = tween;
    record->cancellation = cancellationToken.Register([t] { t.Kill(true); });
}

void TweenAwaiter::await_suspend(std::coroutine_handle<> h) {
    frameAlive_ = std::make_shared<char>(0);
    std::weak_ptr<char> alive = frameAlive_;
    OnCompleted([h, alive] {
        if (!alive.expired()) h.resume();
    });
}
