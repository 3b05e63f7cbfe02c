#pragma once
// Cooperative cancellation: a source cancels, tokens observe it, registrations run callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct CancelState {
    bool cancelled = false;
    uint32_t nextId = 1;
    std::vector<std::pair<uint32_t, std::function<void()>>> callbacks;
};
}  // namespace detail

// Removes its callback on Dispose (or not at all if never disposed).
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancelState> s, uint32_t id)
        : state_(std::move(s)), id_(id) {}
    // Unregisters the callback; safe to call twice or on an empty registration.
    void Dispose();

private:
    std::weak_ptr<detail::CancelState> state_;
    uint32_t id_ = 0;
};

class CancellationToken {
public:
    // A token that never cancels.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Runs `callback` on cancellation (at once if already cancelled).
    CancellationRegistration Register(std::function<void()> callback) const;
    // Throws OperationCanceledError if cancelled.
    void ThrowIfCancellationRequested() const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::CancelState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}
    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->cancelled; }
    // Cancels once; callbacks run in registration order.
    void Cancel();

private:
    std::shared_ptr<detail::CancelState> state_;
};

}  // namespace engine
