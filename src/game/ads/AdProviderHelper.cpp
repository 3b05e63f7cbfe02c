/*
 * Races a provider's load against an optional timer and gives whichever outcome comes first as one
 * RewardResult. Both public loads hand a member pointer to LoadWithTimeout, which starts the load,
 * turns a failed start into INTERNAL_ERROR and otherwise passes the task to Await. There the timer
 * and the completion callback share one completion source.
 */
#include "game/ads/AdProviderHelper.h"

#include "engine/core/Time.h"
#include "engine/task/Scheduler.h"

namespace {
using LoadFn = engine::Task<RewardResult> (AdProvider::*)();
using LoadState = engine::detail::TaskState<RewardResult>;

// The load's own result, or TIMEOUT once `timeoutSeconds` of frame time have passed. Only a weak
// reference to the load is kept, so a load that never ends holds nothing but its own provider.
engine::Task<RewardResult> Await(engine::Task<RewardResult> loading, int timeoutSeconds) {
    engine::TaskCompletionSource<RewardResult> out;
    // Stays 0 when there is no limit; the completion callback passes it to Cancel all the same.
    engine::Scheduler::Id timer = 0;
    if (timeoutSeconds >= 1) {
        RewardResult timedOut(AdsStatus::TIMEOUT, "timeout: " + std::to_string(timeoutSeconds));
        timer = engine::Scheduler::At(engine::Time::Seconds() + timeoutSeconds,
                                      engine::TimeKind::Scaled,
                                      [out, timedOut]() mutable { out.TrySetResult(timedOut); });
    }
    loading.StateRef()->MarkObserved();  // its outcome is carried over, or deliberately dropped
    std::weak_ptr<LoadState> weak = loading.StateRef();
    // The timer id is captured by value, so the timer must be scheduled before this callback is
    // registered.
    loading.OnDone([out, weak, timer]() mutable {
        engine::Scheduler::Cancel(timer);
        std::shared_ptr<LoadState> state = weak.lock();
        if (!state) return;
        if (state->Status() == engine::TaskStatus::Succeeded)
            out.TrySetResult(state->TakeResult());
        else
            out.TrySetResult(RewardResult(AdsStatus::INTERNAL_ERROR, AdCause(state->Error())));
    });
    return out.GetTask();
}

engine::Task<RewardResult> LoadWithTimeout(const std::shared_ptr<AdProvider>& provider, LoadFn load,
                                           int timeoutSeconds) {
    engine::Task<RewardResult> loading;
    try {
        // A load may throw before it has given a task; Await would have nothing to watch then, so
        // that error becomes a result here.
        loading = ((*provider).*load)();
    } catch (...) {
        return engine::Task<RewardResult>::FromResult(
            RewardResult(AdsStatus::INTERNAL_ERROR, AdCause(std::current_exception())));
    }
    if (!loading.IsValid())
        return engine::Task<RewardResult>::FromResult(
            RewardResult(AdsStatus::INTERNAL_ERROR, "the load gave no task"));
    return Await(std::move(loading), timeoutSeconds);
}
}  // namespace

engine::Task<RewardResult> AdProviderHelper::LoadInterstitialWithTimeout(
    std::shared_ptr<AdProvider> provider, int timeoutSeconds) {
    return LoadWithTimeout(provider, &AdProvider::LoadInterstitial, timeoutSeconds);
}

engine::Task<RewardResult> AdProviderHelper::LoadRewardVideoWithTimeout(
    std::shared_ptr<AdProvider> provider, int timeoutSeconds) {
    return LoadWithTimeout(provider, &AdProvider::LoadRewardVideo, timeoutSeconds);
}
