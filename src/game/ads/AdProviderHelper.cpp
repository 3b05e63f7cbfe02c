#include "game/ads/AdProviderHelper.h"

#include "engine/task/Waits.h"

namespace {
using LoadFn = engine::Task<RewardResult> (AdProvider::*)();

engine::Task<RewardResult> LoadWithTimeout(std::shared_ptr<AdProvider> provider, LoadFn load,
                                           int timeoutSeconds) {
    std::exception_ptr error;
    engine::Task<RewardResult> loading;
    try {
        loading = ((*provider).*load)();
        if (timeoutSeconds >= 1) co_return co_await engine::Timeout(loading, timeoutSeconds);
        co_return co_await loading;
    } catch (...) {
        error = std::current_exception();
    }
    // Only our own time-out counts as TIMEOUT: the load itself is still running.
    bool timedOut = timeoutSeconds >= 1 && loading.IsValid() && !loading.IsCompleted();
    if (timedOut) co_return RewardResult(AdsStatus::TIMEOUT, "timeout: " + std::to_string(timeoutSeconds));
    co_return RewardResult(AdsStatus::INTERNAL_ERROR, AdCause(error));
}
}  // namespace

engine::Task<RewardResult> AdProviderHelper::LoadInterstitialWithTimeout(
    std::shared_ptr<AdProvider> provider, int timeoutSeconds) {
    return LoadWithTimeout(std::move(provider), &AdProvider::LoadInterstitial, timeoutSeconds);
}

engine::Task<RewardResult> AdProviderHelper::LoadRewardVideoWithTimeout(
    std::shared_ptr<AdProvider> provider, int timeoutSeconds) {
    return LoadWithTimeout(std::move(provider), &AdProvider::LoadRewardVideo, timeoutSeconds);
}
