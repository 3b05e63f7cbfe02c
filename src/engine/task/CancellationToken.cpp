/*
 * A source and its tokens share one state holding the flag and the callbacks; a registration
 * refers to it only weakly, so it does not keep the state alive.
 */
#include "engine/task/CancellationToken.h"

#include <algorithm>

#include "engine/task/Errors.h"

namespace engine {

void CancellationRegistration::Dispose() {
    if (auto s = state_.lock()) {
        auto& cbs = s->callbacks;
        cbs.erase(
            std::remove_if(cbs.begin(), cbs.end(), [this](auto& p) { return p.first == id_; }),
            cbs.end());
    }
    state_.reset();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    // A default token has no state, so the callback is dropped and an empty registration returned.
    if (!state_) return {};
    if (state_->cancelled) {
        callback();
        return {};
    }
    uint32_t id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(state_, id);
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledError();
}

void CancellationTokenSource::Cancel() {
    if (state_->cancelled) return;
    // Set before the callbacks run, so that one registering another callback has it called at
    // once.
    state_->cancelled = true;
    // Keeps the state alive should a callback destroy this source.
    auto keep = state_;
    // One at a time: a callback may dispose another's registration.
    while (!keep->callbacks.empty()) {
        auto cb = std::move(keep->callbacks.front().second);
        keep->callbacks.erase(keep->callbacks.begin());
        cb();
    }
}

}  // namespace engine
